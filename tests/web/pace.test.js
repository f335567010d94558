// The pace of a won level in the browser, on the two phones the game is laid out for: the first
// level won by the page's scripted perfect player, then a tap while the results still come in
// or count ends the count at once, at its total, without leading on; the next tap on NEXT does.
// A screenshot of the skipped results goes to GULPO_WEB_TEST_OUT (default build-web/test-output),
// drawn at one device pixel per CSS pixel so that it stays small.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const gamePage = require('./gamepage');

const { buildDir } = gamePage.builds();
const outDir = process.env.GULPO_WEB_TEST_OUT || path.join(buildDir, 'test-output');
const phones = [
  { name: '390x844', width: 390, height: 844 },
  { name: '360x640', width: 360, height: 640 },
];
const { state, waitFor, waitForStartScreen } = gamePage;

// Chromium and the test build's server, for every test of this file.
const served = gamePage.serveTestBuild(outDir);

const totalOf = (now) => Number(now.texts.find((t) => t.startsWith('= '))?.slice(2));

for (const phone of phones) {
  test(`at ${phone.name} a tap during the results' count-up ends it at its total and only the next tap leads on`, async () => {
    const context = await served.browser.newContext({
      viewport: { width: phone.width, height: phone.height },
      deviceScaleFactor: 1,
      isMobile: true,
      hasTouch: true,
    });
    const page = await context.newPage();
    await gamePage.firstFrame(page, served.site.origin + '/');
    await waitForStartScreen(page, 1);
    await page.touchscreen.tap(phone.width / 2, phone.height / 2);
    await waitFor(page, (now) => now.started, 'the first tap starts the level');
    await page.evaluate(() => window.gulpo.setTestMode(8, true));
    await waitFor(page, (now) => now.succeeded, 'the scripted player wins level 1', 240000);
    // From here one game frame a drawn frame, and nobody tapping but the test.
    await page.evaluate(() => window.gulpo.setTestMode(1, false));
    const coming = await waitFor(page, (now) => totalOf(now) > 0 && now.uncounted > 0,
      'the results come in with the weigher\'s gain still to count');

    // Where NEXT is coming up: it lets the tap through to the play area, which skips.
    const next = await page.evaluate(() => window.gulpo.element('Success/NextButton'));
    assert.ok(next, 'NEXT is on its way up');
    await page.touchscreen.tap(next.x + next.width / 2, next.y + next.height / 2);
    const skipped = await waitFor(page, (now) => now.uncounted === 0, 'the tap ends the count');
    assert.equal(skipped.countUp, 1);
    // A fresh page: the balance is this level's coins and the daily gift of the day's first win.
    const levelCoins = skipped.coins - skipped.giftOnLevel;
    assert.ok(totalOf(coming) < levelCoins, `counting had not ended: ${JSON.stringify(coming.texts)}`);
    assert.equal(totalOf(skipped), levelCoins, `the total at its end: ${JSON.stringify(skipped.texts)}`);
    assert.ok(skipped.texts.includes(`Balance: ${skipped.coins}`), `the balance is counted: ${JSON.stringify(skipped.texts)}`);
    assert.equal(skipped.level, coming.level, 'the skipping tap did not lead on');
    assert.ok(skipped.succeeded, 'still on the results');
    await page.screenshot({ path: path.join(outDir, `pace-${phone.name}-skipped.png`) });

    const button = await page.evaluate(() => window.gulpo.element('Success/NextButton'));
    assert.ok(button.takesTaps, 'NEXT takes taps once the count is skipped');
    await page.touchscreen.tap(button.x + button.width / 2, button.y + button.height / 2);
    await waitForStartScreen(page, 2);
    assert.equal((await state(page)).level, coming.level + 1);
    await context.close();
  });
}
