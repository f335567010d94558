// The page for players who do not see the canvas or play it by touch: the sentences its live
// region says through a won and a lost level, a level played with the keyboard alone through
// the page's buttons, a page that zooms while the game keeps drawing, and the camera that cuts
// instead of swinging when the system asks for reduced motion. Played on the test build, whose
// hooks read the game's state; every wait is on that state, read at the page's drawn frames.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { launchChromium } = require('./chromium');
const gamePage = require('./gamepage');
const { serve } = require('./server');

const root = path.resolve(__dirname, '../..');
const { tested } = gamePage.builds();
const { junkToLose } = JSON.parse(fs.readFileSync(path.join(root, 'assets/GameSettings.json'), 'utf8'));
const phone = { width: 390, height: 844 };

let browser;
let site;

before(async () => {
  assert.ok(fs.existsSync(path.join(tested.site, 'index.html')), `no test build in ${tested.site}; run scripts/web --test-build`);
  site = await serve(tested.site);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await site?.close();
});

async function openPhone(setup) {
  const context = await browser.newContext({ viewport: phone, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  if (setup) await setup(page);
  await gamePage.firstFrame(page, site.origin + '/');
  await gamePage.waitForStartScreen(page, 1);
  return { context, page, errors };
}

const { state, waitFor, eachFrameUntil } = gamePage;
const said = (page) => page.evaluate(() => [...document.querySelectorAll('#narration p')].map((line) => line.textContent));
// The page's buttons a keyboard reaches now, by id.
const offered = (page) => page.evaluate(() => [...document.querySelectorAll('#controls button:not([hidden])')].map((button) => button.id));
const focused = (page) => page.evaluate(() => document.activeElement.id);
// The live region once it has said a sentence that `check` holds of.
const whenSaid = (page, check, what, timeout = 240000) =>
  eachFrameUntil(page, () => [...document.querySelectorAll('#narration p')].map((line) => line.textContent), null,
    (lines) => lines.some(check), what, timeout);
const wonSentence = /^Level 1 won! Multiplier x(\d+): (\d+) coins\. Balance: (\d+) coins\.$/;

test('the live region says a level\'s start and its win with the multiplier and the coins', async () => {
  const { context, page, errors } = await openPhone();
  const region = await page.locator('#narration');
  assert.equal(await region.getAttribute('aria-live'), 'polite');
  await page.touchscreen.tap(phone.width / 2, phone.height / 2);
  await waitFor(page, (now) => now.started, 'the first tap starts the level');
  assert.deepEqual(await said(page), ['Level 1 started. Feed the healthy food, not the junk.']);

  await page.evaluate(() => window.gulpo.setTestMode(8, true));
  const lines = await whenSaid(page, (line) => wonSentence.test(line), 'the win is said');
  await page.evaluate(() => window.gulpo.setTestMode(0, false));
  const [, multiplier, coins, balance] = wonSentence.exec(lines.find((line) => wonSentence.test(line)));
  // What the success screen shows once its total has counted up.
  const now = await waitFor(page, (s) => s.texts.includes(`= ${coins}`), `the success screen's total is the ${coins} coins said`);
  assert.ok(now.texts.includes(`X${multiplier}`), `the screen shows the multiplier said: ${JSON.stringify(now.texts)}`);
  assert.equal(Number(balance), now.coins, 'the balance said is the one stored');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the live region says each junk eaten with how many more lose the level, then the loss', async () => {
  const { context, page } = await openPhone();
  await page.touchscreen.tap(phone.width / 2, phone.height / 2);
  await waitFor(page, (now) => now.started, 'the first tap starts the level');
  await page.evaluate(() => window.gulpo.setTestMode(8, 'junk'));
  await whenSaid(page, (line) => line === 'Too much junk! Level 1 lost.', 'the loss is said');
  const left = (n) => (n === 0 ? 'Junk eaten.' : n === 1 ? 'Junk eaten. One more and the level is lost.' : `Junk eaten. ${n} more and the level is lost.`);
  const junk = Array.from({ length: junkToLose }, (_, i) => left(junkToLose - 1 - i));
  const lines = await said(page);
  // The region keeps the last five sentences.
  assert.deepEqual(lines.slice(-junk.length - 1), [...junk, 'Too much junk! Level 1 lost.']);
  await context.close();
});

// Tab to the start button and Space, Space on the feed button until a bite, the level let run
// out, then Tab to the next button and Enter.
test('a level played with the keyboard alone: Tab to start, Space to feed, Tab and Enter to the next level', async () => {
  const { context, page, errors } = await openPhone();
  assert.deepEqual(await offered(page), ['control-start', 'control-settings']);
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'control-start');
  await page.keyboard.press('Space');
  await waitFor(page, (now) => now.started, 'Space on the start button starts the level');
  // The start button went with the start screen and handed its focus on.
  await eachFrameUntil(page, () => document.activeElement.id, null, (id) => id === 'control-feed', 'the feed button has the focus', 10000);

  let now = await state(page);
  const begun = now.gameTime;
  while (now.eatenHealthy === 0) {
    assert.ok(now.gameTime < begun + 60 && now.eatenJunk < junkToLose - 1, `Space fed nothing healthy: ${JSON.stringify(now)}`);
    await page.keyboard.down('Space');
    const pressed = now.gameTime;
    await waitFor(page, (s) => s.gameTime > pressed, 'the press is seen');
    await page.keyboard.up('Space');
    now = await waitFor(page, (s) => s.gameTime > pressed + 0.4, 'the stroke swings');
  }

  // The rest rides past untouched, faster than real time.
  await page.evaluate(() => window.gulpo.setTestMode(8, false));
  await waitFor(page, (s) => s.succeeded, 'the level is won once the food has passed', 240000);
  await page.evaluate(() => window.gulpo.setTestMode(0, false));
  await eachFrameUntil(page, () => !document.getElementById('control-next').hidden, null, (shown) => shown, 'the next button is offered', 30000);
  assert.deepEqual(await offered(page), ['control-next']);
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'control-next');
  const ring = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
  assert.equal(ring, 'solid', 'the focused button shows its ring');
  await page.keyboard.press('Enter');
  await gamePage.waitForStartScreen(page, 2);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the settings button unfolds its switches for the keyboard, and a switch says and flips its state', async () => {
  const { context, page } = await openPhone();
  const attribute = (id, name) => page.getAttribute(`#${id}`, name);
  assert.equal(await attribute('control-settings', 'aria-expanded'), 'false');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'control-settings');
  await page.keyboard.press('Enter');
  await eachFrameUntil(page, () => !document.getElementById('control-sound').hidden, null, (shown) => shown, 'the sound switch is offered', 10000);
  assert.equal(await attribute('control-settings', 'aria-expanded'), 'true', 'the settings button says the fold-out is out');
  assert.equal(await attribute('control-sound', 'aria-pressed'), 'true');
  await page.focus('#control-sound');
  await page.keyboard.press('Space');
  await waitFor(page, (now) => now.sound.switchedOn === false, 'Space on the sound switch turns the sound off');
  await eachFrameUntil(page, () => document.getElementById('control-sound').getAttribute('aria-pressed'), null, (pressed) => pressed === 'false', 'the switch says it is off', 10000);
  // The switch is pressed, not the game's tap: the level has not started.
  assert.equal((await state(page)).started, false);
  // The turned settings button is still there to fold the switches away.
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(page), 'control-settings');
  await page.keyboard.press('Enter');
  await eachFrameUntil(page, () => document.getElementById('control-sound').hidden, null, (hidden) => hidden, 'the switches fold away', 10000);
  assert.equal(await attribute('control-settings', 'aria-expanded'), 'false');
  await context.close();
});

test('the page zooms: the viewport lets it, and the game draws on and takes its keys when zoomed in', async () => {
  const { context, page } = await openPhone();
  const viewport = await page.getAttribute('meta[name="viewport"]', 'content');
  assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)|maximum-scale/);
  const touchAction = await page.evaluate(() => ['html', 'body', '#canvas'].map((selector) => getComputedStyle(document.querySelector(selector)).touchAction));
  assert.deepEqual(touchAction, ['auto', 'auto', 'none'], 'the canvas alone keeps its touches');

  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: 2 });
  await eachFrameUntil(page, () => window.visualViewport.scale, null, (scale) => scale === 2, 'the page is zoomed in', 10000);
  const before = await state(page);
  await page.keyboard.press('Space');
  const after = await waitFor(page, (now) => now.started && now.frames > before.frames + 10, 'the zoomed game starts and draws on');
  assert.equal(after.width, before.width, 'the canvas keeps its drawing size');
  await context.close();
});

// The camera moves from the start view to the play view when the level starts: a swing over
// many frames, or with reduced motion a cut.
for (const { motion, swings } of [{ motion: 'reduce', swings: false }, { motion: 'no-preference', swings: true }]) {
  test(`with prefers-reduced-motion ${motion} the camera ${swings ? 'swings' : 'cuts'} to the play view`, async () => {
    const { context, page } = await openPhone((p) => p.emulateMedia({ reducedMotion: motion }));
    await page.evaluate(() => window.gulpo.setTestMode(1, false));
    // One game frame of 1/60 s a drawn frame: the camera where each frame left it, from before
    // the tap that starts the level to 2 s after.
    await page.evaluate(() => {
      window.cameraSeen = [];
      const look = () => {
        window.cameraSeen.push(window.gulpo.state().camera.join(','));
        if (window.cameraSeen.length < 130) requestAnimationFrame(look);
      };
      look();
    });
    await page.keyboard.press('Space');
    const positions = await eachFrameUntil(page, () => window.cameraSeen, null, (seen) => seen.length >= 130, 'the camera watched for 2 s', 30000);
    const places = new Set(positions);
    const moved = positions[0] !== positions[positions.length - 1];
    assert.ok(moved, `the camera went to the play view: ${[...places].join(' | ')}`);
    if (swings) {
      assert.ok(places.size > 10, `a swing passes through many places: ${places.size}`);
    } else {
      assert.ok(places.size <= 2, `a cut goes straight there: ${[...places].join(' | ')}`);
    }
    await context.close();
  });
}
