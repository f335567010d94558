// The teaching hints and the stakes on the browser page, at 390 x 844 and 360 x 640, played by the
// test build's scripted player who feeds only junk: after the start tap the level-1 hand comes
// back while the push window lights for the first item, the junk hint rides over the first junk
// item, the hearts break with each junk bite, and the lose screen says how many junk items lost
// it. A screenshot of each moment goes to GULPO_WEB_TEST_OUT (default build-web/test-output) as
// teach-<width>x<height>-<moment>.png; scripts/shots-teach --web copies them to docs/shots/teach.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const gamePage = require('./gamepage');

const { buildDir } = gamePage.builds();
const outDir = process.env.GULPO_WEB_TEST_OUT || path.join(buildDir, 'test-output');
const { state, waitFor, waitForElement, waitForStartScreen } = gamePage;

// Chromium and the test build's server, for every test of this file.
const served = gamePage.serveTestBuild(outDir);

for (const phone of [{ width: 390, height: 844 }, { width: 360, height: 640 }]) {
  const size = `${phone.width}x${phone.height}`;
  test(`at ${size} the hand, the lit window, the riding junk hint, the hearts and the lose count show in turn`, async () => {
    const context = await served.browser.newContext({ viewport: phone, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    const shoot = (moment) => page.screenshot({ path: path.join(outDir, `teach-${size}-${moment}.png`), scale: 'css' });
    await gamePage.firstFrame(page, served.site.origin + '/');
    await waitForStartScreen(page, 1);
    await page.touchscreen.tap(phone.width / 2, phone.height / 2);
    await waitFor(page, (now) => now.started, 'the first tap starts the level');
    // One game frame a drawn frame, so each moment is still on screen when it is shot.
    await page.evaluate(() => window.gulpo.setTestMode(1, 'junk'));

    const hand = await waitForElement(page, 'FeedHint/Finger', (where) => where !== null, 'the hand comes back on level 1');
    const lit = await waitFor(page, (now) => now.pushWindowLit, 'the first item lights the push window');
    assert.equal(lit.eatenHealthy + lit.eatenJunk, 0);
    assert.ok(hand.y > 0 && hand.y < phone.height, `the hand at y ${hand.y} is on the page`);
    await shoot('finger');
    const litAt = lit.gameTime;
    await waitFor(page, (now) => now.gameTime >= litAt + 0.2, 'the item rides on in the window');
    await shoot('window');

    const ring = await waitForElement(page, 'JunkHint/Holder/NoSignBacking', (where) => where !== null, 'the junk hint comes with the first junk item');
    const words = await waitForElement(page, 'JunkHint/Holder/Words', (where) => where !== null, 'the junk hint says why');
    assert.ok(words.y < ring.y, 'the words stand above the ring');
    assert.ok(words.x - words.width / 2 >= 0 && words.x + words.width / 2 <= phone.width, 'the words fit the page');
    await shoot('junk-hint');

    const hearts = await waitForElement(page, 'JunkStrikes/Row', (where) => where !== null, 'the hearts show in play');
    assert.ok(hearts.y + hearts.height / 2 <= phone.height, 'the hearts fit the page');
    const bitten = await waitFor(page, (now) => now.eatenJunk >= 1, 'the player feeds the first junk item', 120000);
    await waitFor(page, (now) => now.gameTime >= bitten.gameTime + 0.5, 'the broken heart settles');
    await shoot('strikes');

    await page.evaluate(() => window.gulpo.setTestMode(4, 'junk'));
    const lost = await waitFor(page, (now) => now.texts.includes('TRY AGAIN'), 'feeding junk loses the level', 120000);
    await page.evaluate(() => window.gulpo.setTestMode(0, false));
    await waitForElement(page, 'Lose/NextButton', (where) => where?.takesTaps, 'the lose screen settles');
    const shown = await state(page);
    assert.ok(shown.texts.includes(`${lost.eatenJunk} junk items eaten`), `the lose screen counts the junk: ${JSON.stringify(shown.texts)}`);
    await shoot('lose');
    await context.close();
  });
}
