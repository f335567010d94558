// The game on a desktop and on a portal. A portal is played through tests/web/portal/, a page
// on one origin (localhost) holding the test build of the game, served from another (127.0.0.1),
// in a landscape iframe: what the game tells it, what it tells the game, and the game's storage,
// lock and audio inside that iframe. Beside it, the game's own page on a desktop screen: its
// portrait letterbox and its keys. Screenshots go to GULPO_WEB_TEST_OUT.
'use strict';
const { test, before, after, afterEach } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchChromium, launchChromiumKeepingThirdPartyData } = require('./chromium');
const gamePage = require('./gamepage');
const { serve } = require('./server');

const { buildDir, tested } = gamePage.builds();
const outDir = process.env.GULPO_WEB_TEST_OUT || path.join(buildDir, 'test-output');
const desktop = { width: 1280, height: 720 };
// Where tests/web/portal/index.html puts the game's iframe on the portal's page.
const frameBox = { x: 40, y: 30, width: 960, height: 540 };
const frameCentre = { x: frameBox.x + frameBox.width / 2, y: frameBox.y + frameBox.height / 2 };

const { state, waitFor, waitForStartScreen } = gamePage;

let browser;
let site;
let portal;
// What each test opened, closed after it even when it fails.
const opened = new Set();

before(async () => {
  assert.ok(fs.existsSync(path.join(tested.site, 'index.html')), `no test build in ${tested.site}; run scripts/web --test-build`);
  fs.mkdirSync(outDir, { recursive: true });
  site = await serve(tested.site);
  const portalServer = await serve(path.join(__dirname, 'portal'));
  // Another host name is another site, not only another origin: the game is a third party there.
  portal = { ...portalServer, origin: portalServer.origin.replace('127.0.0.1', 'localhost') };
  browser = await launchChromium();
});

afterEach(async () => {
  for (const close of opened) await close();
  opened.clear();
});

after(async () => {
  await browser?.close();
  await site?.close();
  await portal?.close();
});

const shoot = (page, name) => page.screenshot({ path: path.join(outDir, name) });

// A fresh desktop browser (no touch: a mouse is its pointer) on `url`; with `keepsThirdPartyData`
// one whose frames of other sites keep their data, as most players' browsers do, else this
// Chromium's own, which gives them none. Closed after the test.
async function openDesktop(url, { keepsThirdPartyData = false } = {}) {
  let context;
  let close;
  if (keepsThirdPartyData) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'gulpo-profile-'));
    context = await launchChromiumKeepingThirdPartyData(profile, { viewport: desktop });
    close = async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    };
  } else {
    context = await browser.newContext({ viewport: desktop });
    close = () => context.close();
  }
  opened.add(close);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url);
  return { page, errors };
}

// The portal's page with the game in its iframe, once the game has drawn its first frame.
async function openPortal(options) {
  const opened = await openDesktop(`${portal.origin}/?game=${encodeURIComponent(site.origin + '/')}`, options);
  return { ...opened, frame: await gameFrame(opened.page) };
}

async function gameFrame(page) {
  const frame = await (await page.waitForSelector('iframe')).contentFrame();
  await gamePage.firstFrame(frame);
  return frame;
}

// What the portal has heard from the game, once `check` holds of it.
async function heardWhen(page, check, what, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const heard = await page.evaluate(() => window.heard);
    if (check(heard)) return heard;
    if (Date.now() > end) assert.fail(`${what}; the portal heard ${JSON.stringify(heard)}`);
    await page.waitForTimeout(50);
  }
}

const said = (kind) => (heard) => heard.filter((message) => message.data.gulpo === kind);
const hears = (kind, count = 1) => (heard) => said(kind)(heard).length >= count;
const tell = (page, ...messages) => page.evaluate((all) => window.tell(...all), messages);

// The game's drawn frames go on under a pause; this many show that nothing moved meanwhile.
const framesAway = 30;

test('a portal on another origin hears ready, levelStart, paused, resumed and levelEnd, and mutes the game; the game keeps its progress there', async () => {
  const { page, frame, errors } = await openPortal({ keepsThirdPartyData: true });
  let heard = await heardWhen(page, hears('ready'), 'the game says it is ready');
  assert.deepEqual(heard, [{ origin: site.origin, data: { gulpo: 'ready' } }]);
  await waitForStartScreen(frame, 1);
  await shoot(page, 'portal-start.png');

  // A click on the middle of the frame is a tap on the middle of the letterboxed game.
  await page.mouse.click(frameCentre.x, frameCentre.y);
  heard = await heardWhen(page, hears('levelStart'), 'a click starts the level');
  assert.deepEqual(said('levelStart')(heard).map((m) => m.data), [{ gulpo: 'levelStart', level: 1 }]);
  await waitFor(frame, (now) => now.started && now.sound.context === 'running', 'the level plays, and is heard');

  // Only the parent is obeyed, and only in the game's own shape: the game's own window posting
  // a pause, and the parent's messages of other shapes, change nothing.
  await frame.evaluate(() => new Promise((resolve) => {
    window.addEventListener('message', () => resolve(), { once: true });
    window.postMessage({ gulpo: 'pause' }, '*');
  }));
  await tell(page, 'pause', { type: 'pause' }, { gulpo: 'Pause' }, { gulpo: 'toString' }, { gulpo: ['pause'] }, null, { gulpo: 'pause' });
  heard = await heardWhen(page, hears('paused'), 'the game answers the pause');
  assert.equal(said('paused')(heard).length, 1, 'one pause obeyed');
  const away = await state(frame);
  assert.equal(away.paused, true);
  assert.ok(away.texts.includes('Tap to continue'), `no pause screen: ${JSON.stringify(away.texts)}`);
  // The portal's screen is over the game: a click that gets through is not the player's.
  await page.mouse.click(frameCentre.x, frameCentre.y);
  const still = await waitFor(frame, (now) => now.frames >= away.frames + framesAway, `the game draws ${framesAway} frames`);
  assert.equal(still.gameTime, away.gameTime, 'the game\'s clock stood still');
  assert.equal(still.passed, away.passed);
  assert.equal(still.paused, true);
  await shoot(page, 'portal-paused.png');

  await tell(page, { gulpo: 'resume' });
  heard = await heardWhen(page, hears('resumed'), 'the game answers the resume');
  assert.equal(said('resumed')(heard).length, 1);
  const back = await state(frame);
  assert.equal(back.paused, false);
  assert.ok(back.texts.includes('Tap to continue'), 'the player taps to play on, as after a hidden tab');
  await page.mouse.click(frameCentre.x, frameCentre.y);
  const playing = await waitFor(frame, (now) => !now.texts.includes('Tap to continue'), 'a click plays on');
  await waitFor(frame, (now) => now.gameTime > playing.gameTime + 0.5, 'the game\'s clock runs again');

  await tell(page, { gulpo: 'mute' });
  const muted = await waitFor(frame, (now) => now.sound.muted, 'the portal mutes the game');
  assert.equal(muted.sound.switchedOn, true, 'the player\'s sound switch is left alone');
  assert.equal(await frame.evaluate(() => localStorage.getItem('gulpo.sound')), null);
  await tell(page, { gulpo: 'unmute' });
  await waitFor(frame, (now) => !now.sound.muted, 'the portal unmutes the game');

  await frame.evaluate(() => window.gulpo.setTestMode(8, true));
  heard = await heardWhen(page, hears('levelEnd'), 'the scripted player wins the level', 240000);
  const won = await state(frame);
  await frame.evaluate(() => window.gulpo.setTestMode(0, false));
  const end = said('levelEnd')(heard).map((m) => m.data);
  // The level's coins: the balance of a fresh page, less the daily gift the first win of a day pays.
  assert.deepEqual(end, [{ gulpo: 'levelEnd', level: 1, result: 'won', coins: won.coins - won.giftOnLevel }]);
  assert.ok(won.coins > 0, 'the won level paid coins');
  assert.deepEqual(heard.filter((m) => m.origin !== site.origin), [], 'every message is the game\'s');
  await shoot(page, 'portal-won.png');

  // The won level was counted in the frame's storage as the portal's page went, and the reloaded
  // frame takes the game's lock and starts level 2.
  await page.reload();
  const again = await gameFrame(page);
  await heardWhen(page, hears('ready'), 'the reloaded game says it is ready');
  await waitForStartScreen(again, 2);
  await page.mouse.click(frameCentre.x, frameCentre.y);
  heard = await heardWhen(page, hears('levelStart'), 'a click starts level 2');
  assert.deepEqual(said('levelStart')(heard).map((m) => m.data), [{ gulpo: 'levelStart', level: 2 }]);
  assert.deepEqual(errors, []);
});

test('on a portal, Space starts a level, and a level lost to junk ends with levelEnd lost', async () => {
  const { page, frame } = await openPortal({ keepsThirdPartyData: true });
  await waitForStartScreen(frame, 1);
  // As a portal focuses its game's frame; the keys then go to the game.
  await page.focus('iframe');
  await page.keyboard.press('Space');
  let heard = await heardWhen(page, hears('levelStart'), 'Space starts the level');
  assert.deepEqual(said('levelStart')(heard).map((m) => m.data), [{ gulpo: 'levelStart', level: 1 }]);
  await frame.evaluate(() => window.gulpo.setTestMode(4, 'junk'));
  heard = await heardWhen(page, hears('levelEnd'), 'feeding junk loses the level', 120000);
  await frame.evaluate(() => window.gulpo.setTestMode(0, false));
  // Junk costs what healthy food paid, never below nothing.
  assert.deepEqual(said('levelEnd')(heard).map((m) => m.data), [{ gulpo: 'levelEnd', level: 1, result: 'lost', coins: 0 }]);
  assert.ok((await state(frame)).texts.includes('TRY AGAIN'));
});

test('a browser that keeps no data for frames of other sites still plays the game on a portal, and says progress can\'t be saved', async () => {
  const { page, frame, errors } = await openPortal();
  await heardWhen(page, hears('ready'), 'the game says it is ready');
  await waitForStartScreen(frame, 1);
  await waitFor(frame, (now) => now.texts.includes("Progress can't be saved right now"), 'the notice shows');
  await page.mouse.click(frameCentre.x, frameCentre.y);
  await heardWhen(page, hears('levelStart'), 'a click starts the level');
  assert.deepEqual(errors, []);
});

test('on a landscape desktop screen the portrait game is letterboxed in the room\'s colours; Escape pauses, a key plays on, M flips the sound switch', async () => {
  const { page, errors } = await openDesktop(site.origin + '/');
  await gamePage.firstFrame(page);
  await waitForStartScreen(page, 1);
  const box = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
  assert.deepEqual(
    { x: Math.round(box.x), width: Math.round(box.width), height: box.height },
    { x: Math.round((desktop.width - (desktop.height * 9) / 16) / 2), width: Math.round((desktop.height * 9) / 16), height: desktop.height },
    'a 9:16 canvas in the middle of the screen',
  );
  const start = await state(page);
  assert.equal(start.width, Math.round(box.width), 'the game draws the letterboxed canvas');
  assert.equal(start.paused, false);
  assert.equal(await page.isVisible('#turn'), false, 'no prompt to turn a phone');
  const around = await page.evaluate(() => getComputedStyle(document.body).backgroundImage);
  assert.ok(around.includes('rgb(191, 227, 255)') && around.includes('rgb(255, 232, 204)'), `the sky and the floor around the game: ${around}`);
  await shoot(page, 'desktop-letterbox.png');

  // A click beside the game is no tap.
  await page.mouse.click(box.x / 2, desktop.height / 2);
  await waitFor(page, (now) => now.frames > start.frames + 10, 'the game draws on');
  assert.equal((await state(page)).started, false, 'the click beside the game started nothing');

  await page.keyboard.press('Enter');
  const started = await waitFor(page, (now) => now.started, 'Enter starts the level');
  await waitFor(page, (now) => now.gameTime >= started.gameTime + 0.5, 'the level plays');
  await page.keyboard.press('Escape');
  const away = await waitFor(page, (now) => now.paused && now.texts.includes('Tap to continue'), 'Escape pauses');
  const still = await waitFor(page, (now) => now.frames >= away.frames + framesAway, `the game draws ${framesAway} frames`);
  assert.equal(still.gameTime, away.gameTime, 'the game\'s clock stood still');
  await page.keyboard.press('Space');
  const back = await waitFor(page, (now) => !now.paused && !now.texts.includes('Tap to continue'), 'Space plays on');
  await waitFor(page, (now) => now.gameTime > back.gameTime + 0.5, 'the game\'s clock runs again');

  await page.keyboard.press('m');
  const off = await waitFor(page, (now) => !now.sound.switchedOn, 'M switches the sound off');
  assert.equal(off.sound.muted, true);
  assert.equal(await page.evaluate(() => localStorage.getItem('gulpo.sound')), '0', 'and the switch is kept');
  await page.keyboard.press('M');
  const on = await waitFor(page, (now) => now.sound.switchedOn, 'M switches it on again');
  assert.equal(on.sound.muted, false);
  assert.deepEqual(errors, []);
});
