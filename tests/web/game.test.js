// The browser build played in headless Chromium on a phone-sized touch screen: the start screen,
// taps that feed the character, a level won by the page's scripted perfect player, the next
// level, progress kept over a reload, vibration, analytics, and the page's sizes and times.
// Played on the test build (build-web/test/site), whose hooks read the game's state; every wait
// is on that state, read at the page's drawn frames. Screenshots of each step go to
// GULPO_WEB_TEST_OUT (default build-web/test-output).
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { launchChromium } = require('./chromium');
const gamePage = require('./gamepage');
const { serve } = require('./server');

const root = path.resolve(__dirname, '../..');
const { buildDir, shipped, tested } = gamePage.builds();
const siteDir = tested.site;
const outDir = process.env.GULPO_WEB_TEST_OUT || path.join(buildDir, 'test-output');
const phone = { width: 390, height: 844 };
// Game seconds from an accepted tap until the pusher takes the next: its forward swing.
const strokeTime = JSON.parse(fs.readFileSync(path.join(root, 'assets/GameSettings.json'), 'utf8')).pusherAnimationTime;

let browser;
let site;

before(async () => {
  assert.ok(fs.existsSync(path.join(siteDir, 'index.html')), `no test build in ${siteDir}; run scripts/web --test-build`);
  fs.mkdirSync(outDir, { recursive: true });
  site = await serve(siteDir);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await site?.close();
});

async function openPhone(setup) {
  const context = await browser.newContext({
    viewport: phone,
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
  });
  const page = await context.newPage();
  const seen = { requests: [], console: [], errors: [] };
  page.on('request', (request) => seen.requests.push(request.url()));
  page.on('console', (message) => seen.console.push(message.text()));
  page.on('pageerror', (error) => seen.errors.push(error.message));
  if (setup) await setup(page);
  return { context, page, seen };
}

const { state, waitFor, waitForElement, waitForStartScreen } = gamePage;
const load = (page, url = site.origin + '/') => gamePage.firstFrame(page, url);

// The page told it is hidden ('hidden') or shown again ('visible'), as a switched tab tells it.
const setVisibility = (page, visibility) =>
  page.evaluate((hidden) => {
    Object.defineProperty(document, 'visibilityState', { value: hidden, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, visibility);

const shows = (text) => (now) => now.texts.includes(text);


// A fresh page's first level: started with a tap on its start screen, then won by the scripted
// perfect player; the state at the win.
async function winLevelOne(page) {
  await load(page);
  await waitForStartScreen(page, 1);
  await page.touchscreen.tap(phone.width / 2, phone.height / 2);
  await waitFor(page, (now) => now.started, 'the first tap starts the level');
  await page.evaluate(() => window.gulpo.setTestMode(8, true));
  return waitFor(page, (now) => now.succeeded, 'the scripted player wins level 1', 240000);
}

async function shoot(page, name) {
  await page.screenshot({ path: path.join(outDir, name) });
}

// Where the element is once it takes taps (buttons pop in first).
const whenTappable = (page, elementPath) =>
  waitForElement(page, elementPath, (where) => where?.takesTaps, `${elementPath} takes taps`);

// A player tapping along, each tap once the pusher can take it, until food reaches the
// character or the level is won; fails after `seconds` of play without.
async function tapUntilFed(page, seconds = 60) {
  const fed = (now) => now.eatenHealthy + now.eatenJunk > 0 || now.succeeded;
  const begun = await state(page);
  let now = begun;
  while (!fed(now)) {
    if (now.gameTime > begun.gameTime + seconds) assert.fail(`no tap fed the character in ${seconds} s of play: ${JSON.stringify(now)}`);
    await page.touchscreen.tap(phone.width / 2, phone.height * 0.6);
    const tapped = now.gameTime;
    now = await waitFor(page, (s) => fed(s) || s.gameTime >= tapped + strokeTime, 'the tap\'s stroke swings');
  }
  return now;
}

function recordVibrations() {
  window.__vibrations = [];
  const vibrate = navigator.vibrate ? navigator.vibrate.bind(navigator) : null;
  navigator.vibrate = (pattern) => {
    window.__vibrations.push(Array.isArray(pattern) ? pattern : [pattern]);
    return vibrate ? vibrate(pattern) : true;
  };
}

// What a visit to the shipped page transfers: the files the test build's page fetched, which
// are the shipped page's by name, at the shipped page's sizes.
function transferOf(served) {
  const shippedFile = (file) => fs.readFileSync(path.join(shipped.site, file));
  const files = [...new Set(served.map((entry) => entry.path))];
  return {
    files,
    bytes: served.reduce((sum, entry) => sum + shippedFile(entry.path).length, 0),
    gzip: files.reduce((sum, file) => sum + zlib.gzipSync(shippedFile(file), { level: 9 }).length, 0),
  };
}

// A measurement, and so a wait of `seconds` on the clock: the frames drawn in that time.
async function framesPerSecond(page, seconds) {
  const before = await state(page);
  const start = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const after = await state(page);
  const frames = after.frames - before.frames;
  return {
    fps: (frames * 1000) / (Date.now() - start),
    stepMs: (after.stepMs - before.stepMs) / frames,
    renderMs: (after.renderMs - before.renderMs) / frames,
    drawCalls: after.drawCalls,
  };
}

test('a player starts level 1 with taps, wins it, reaches LEVEL 2 and keeps it over a reload', async () => {
  const { context, page, seen } = await openPhone((p) => p.addInitScript(recordVibrations));
  site.served.length = 0;
  const firstFrameMs = await load(page);
  const transfer = transferOf(site.served);
  for (const file of ['/gulpo.wasm', '/gulpo.data', '/gulpo.js']) {
    assert.equal(site.served.filter((entry) => entry.path === file).length, 1, `${file} fetched once`);
  }

  const start = await waitForStartScreen(page, 1);
  assert.equal(start.started, false);
  assert.equal(start.sound.context, 'none', 'no audio context before the first touch');
  assert.equal(start.width, phone.width * 2, 'the canvas draws at the device pixel ratio, at most 2');
  await shoot(page, '1-start.png');

  await page.touchscreen.tap(phone.width / 2, phone.height / 2);
  const begun = await waitFor(page, (now) => now.started, 'the first tap starts the level');
  // The first touch lets the page's audio run.
  await waitFor(page, (now) => now.sound.context === 'running', 'the audio runs after the first tap');
  await shoot(page, '2-started.png');

  // A player tapping along: the pusher fires and food reaches the character.
  const fed = await tapUntilFed(page);
  assert.ok(fed.eatenHealthy + fed.eatenJunk > 0, `no tap fed the character: ${JSON.stringify(fed)}`);
  // The taps and bites were heard.
  assert.equal(fed.sound.muted, false);
  assert.ok(fed.sound.started > begun.sound.started, `no sound started in play: ${JSON.stringify(fed.sound)}`);
  await shoot(page, '3-fed.png');
  const play = await framesPerSecond(page, 2);

  await page.evaluate(() => window.gulpo.setTestMode(8, true));
  const won = await waitFor(page, (now) => now.succeeded, 'the scripted player wins level 1', 240000);
  assert.equal(won.eatenHealthy + won.eatenJunk + won.passed, won.foodOnLevel);
  await waitFor(page, shows('NEXT'), 'the success screen shows its next button');
  await page.evaluate(() => window.gulpo.setTestMode(0, false));
  const next = await whenTappable(page, 'Success/NextButton');
  await shoot(page, '4-success.png');
  // A pulse for each healthy meal and another pattern for the win.
  const vibrations = await page.evaluate(() => window.__vibrations);
  assert.ok(vibrations.length > 0, 'navigator.vibrate was called');
  const patterns = new Set(vibrations.map((pattern) => pattern.join(',')));
  assert.ok(patterns.size >= 2, `one pattern for meals and wins alike: ${[...patterns]}`);

  await page.touchscreen.tap(next.x, next.y);
  const second = await waitForStartScreen(page, 2);
  assert.equal(second.level, 2);
  await shoot(page, '5-level-2.png');

  await page.reload();
  const reloadFirstFrameMs = await load(page, null);
  const reloaded = await waitForStartScreen(page, 2);
  assert.equal(reloaded.level, second.level);
  assert.equal(reloaded.coins, second.coins);
  assert.ok(second.coins > 0, 'the won level paid coins');
  await shoot(page, '6-reloaded.png');

  assert.ok(seen.console.some((line) => line.includes('"event":"level_start"')), 'level_start in the console');
  assert.ok(seen.console.some((line) => line.includes('"event":"level_finish"')), 'level_finish in the console');
  const foreign = seen.requests.filter((url) => !url.startsWith(site.origin + '/'));
  assert.deepEqual(foreign, [], 'every request goes to the page\'s own server');
  assert.deepEqual(seen.errors, []);

  console.log(`page transfer: ${transfer.bytes} bytes, ${transfer.gzip} bytes gzip (${transfer.files.join(', ')})`);
  console.log(`navigation to first frame of the test build: ${firstFrameMs.toFixed(0)} ms on the first visit (a browser just started), ${reloadFirstFrameMs.toFixed(0)} ms on the reload (the shipped page's are in ship.test.js)`);
  console.log(`play: ${play.fps.toFixed(1)} frames/s, game ${play.stepMs.toFixed(2)} ms + render ${play.renderMs.toFixed(2)} ms CPU per frame, ${play.drawCalls} draw calls`);
  assert.ok(transfer.bytes < 2 * 1024 * 1024, `page transfer ${transfer.bytes} bytes`);
  assert.ok(transfer.gzip < 800 * 1024, `page transfer ${transfer.gzip} bytes gzip`);
  await context.close();
});

test('with the sound switch off in the store, a level in play starts no sound', async () => {
  const { context, page } = await openPhone((p) =>
    p.addInitScript(() => localStorage.setItem('gulpo.sound', '0')),
  );
  await load(page);
  await waitForStartScreen(page, 1);
  await page.touchscreen.tap(phone.width / 2, phone.height / 2);
  await waitFor(page, (now) => now.started, 'the first tap starts the level');
  const fed = await tapUntilFed(page);
  assert.ok(fed.eatenHealthy + fed.eatenJunk > 0, 'no tap fed the character');
  assert.deepEqual(
    { switchedOn: fed.sound.switchedOn, muted: fed.sound.muted, started: fed.sound.started },
    { switchedOn: false, muted: true, started: 0 },
  );
  await context.close();
});

// The page passes the system's wish for less motion to the game at the start and whenever the
// player changes it, and the game follows.
test('a system that asks for reduced motion turns it on in the game, at the start and on a change', async () => {
  const { context, page } = await openPhone((p) => p.emulateMedia({ reducedMotion: 'reduce' }));
  await load(page);
  await waitFor(page, (now) => now.reducedMotion === true, 'the system asked from the start');
  await page.emulateMedia({ reducedMotion: 'no-preference' });
  await waitFor(page, (now) => now.reducedMotion === false, 'the system no longer asks');
  await page.emulateMedia({ reducedMotion: 'reduce' });
  await waitFor(page, (now) => now.reducedMotion === true, 'the system asks again');
  await context.close();
});

// The pictures a person sees on the common tall phone: the first 10 s of level 1, a level lost to
// junk, and a won level's success screen counting up its total.
test('screenshots at 390 x 844: the first 10 s, a lose, a success with its count-up', async () => {
  const { context, page } = await openPhone();
  await load(page);
  await waitForStartScreen(page, 1);
  await shoot(page, 'phone-0s-start.png');
  await page.touchscreen.tap(phone.width / 2, phone.height / 2);
  const started = await waitFor(page, (now) => now.started, 'the first tap starts the level');
  // In real time, by a player who feeds every junk item: the level is lost on the third.
  await page.evaluate(() => window.gulpo.setTestMode(0, 'junk'));
  for (const seconds of [2, 5, 10]) {
    await waitFor(page, (now) => now.gameTime >= started.gameTime + seconds, `${seconds} s of play`);
    await shoot(page, `phone-${seconds}s.png`);
  }
  await page.evaluate(() => window.gulpo.setTestMode(4, 'junk'));
  await waitFor(page, shows('TRY AGAIN'), 'feeding junk loses the level', 120000);
  await page.evaluate(() => window.gulpo.setTestMode(0, false));
  const retry = await whenTappable(page, 'Lose/NextButton');
  await shoot(page, 'phone-lose.png');
  await page.touchscreen.tap(retry.x, retry.y);
  await waitForStartScreen(page, 1);

  await page.touchscreen.tap(phone.width / 2, phone.height / 2);
  await page.evaluate(() => window.gulpo.setTestMode(4, true));
  await waitFor(page, shows('NEXT'), 'the perfect player wins level 1', 240000);
  await page.evaluate(() => window.gulpo.setTestMode(0, false));
  const totalOf = (now) => Number(now.texts.find((t) => t.startsWith('= '))?.slice(2));
  const counting = await waitFor(page, (now) => totalOf(now) > 0, 'the total counts up');
  await shoot(page, 'phone-success-counting.png');
  // The balance counts up beside the total, to the coins the weigher paid in.
  const done = await waitFor(page, (now) => now.texts.includes(`Balance: ${now.coins}`), 'the balance counts up to the coins');
  assert.ok(totalOf(done) >= totalOf(counting), `the total counted up from ${totalOf(counting)} to ${totalOf(done)}`);
  await shoot(page, 'phone-success.png');
  await context.close();
});

test('a browser without WebGL 2 is told so instead of getting a blank page', async () => {
  const { context, page } = await openPhone((p) =>
    p.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    }),
  );
  await page.goto(site.origin + '/');
  await page.waitForSelector('#failure:not([hidden])');
  const message = await page.textContent('#failure-text');
  assert.match(message, /WebGL 2/);
  assert.equal(await page.isVisible('#loading'), false);
  await shoot(page, 'no-webgl2.png');
  await context.close();
});

test('stored values out of range or not whole numbers play as a level that exists', async () => {
  const { context, page } = await openPhone();
  await load(page);
  const cases = [
    { level: '1', coins: '12abc', caption: 'LEVEL 2', coinsRead: 0 },
    { level: '-5', coins: '2147483648', caption: 'LEVEL 1', coinsRead: 0 },
    { level: '-1', coins: '2147483647', caption: 'LEVEL 1', coinsRead: 2147483647 },
    { level: '2147483647', coins: '7', caption: 'LEVEL 1000001', coinsRead: 7 },
    { level: 'abc', coins: '1e3', caption: 'LEVEL 1', coinsRead: 0 },
  ];
  for (const c of cases) {
    await page.evaluate(([level, coins]) => {
      localStorage.setItem('gulpo.level', level);
      localStorage.setItem('gulpo.coins', coins);
    }, [c.level, c.coins]);
    await page.reload();
    await load(page, null);
    const what = `level ${c.level}, coins ${c.coins}`;
    const now = await waitFor(page, shows(c.caption), `${what} shows ${c.caption}`);
    assert.equal(now.coins, c.coinsRead ?? 0, what);
    await waitForStartScreen(page, c.caption.slice('LEVEL '.length));
    await page.touchscreen.tap(phone.width / 2, phone.height / 2);
    const started = await waitFor(page, (s) => s.started, `${what}: the first tap starts the level`);
    assert.ok(started.foodOnLevel > 0, `${what}: the level has food: ${JSON.stringify(started)}`);
  }
  await context.close();
});

// Private modes and blocked site data: writes throw, or touching localStorage at all does.
test('a browser that refuses storage plays on and says once that progress can\'t be saved', async () => {
  const refusals = {
    'setItem throws': () => {
      Storage.prototype.setItem = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    },
    'storage denied': () => {
      Object.defineProperty(window, 'localStorage', {
        get() {
          throw new DOMException('Access is denied for this document.', 'SecurityError');
        },
      });
    },
  };
  for (const [way, refuse] of Object.entries(refusals)) {
    const { context, page, seen } = await openPhone((p) => p.addInitScript(refuse));
    await load(page);
    await waitForStartScreen(page, 1);
    await waitFor(page, shows("Progress can't be saved right now"), `${way}: the notice shows at once`);
    await page.touchscreen.tap(phone.width / 2, phone.height / 2);
    const started = await waitFor(page, (now) => now.started, `${way}: the first tap starts the level`);
    await waitFor(page, (now) => now.gameFrames > started.gameFrames + 30, `${way}: the level plays on`);
    await shoot(page, `refused-storage-${way.replace(/ /g, '-')}.png`);
    const said = seen.console.filter((line) => line.includes("progress can't be saved right now"));
    assert.equal(said.length, 1, `${way}: said once: ${said}`);
    assert.deepEqual(seen.errors, [], way);
    await context.close();
  }
});

// The page's pagehide is the window's close: the scene is destroyed, so a won level whose NEXT
// was never pressed is counted then, and only then.
test('a page closed on the success screen counts the won level once', async () => {
  const { context, page, seen } = await openPhone();
  await winLevelOne(page);
  await page.evaluate(() => window.gulpo.setTestMode(0, false));
  await waitFor(page, shows('NEXT'), 'the success screen shows its next button');
  assert.equal((await state(page)).level, 1, 'not counted before the page goes');
  await page.reload();
  await load(page, null);
  assert.equal((await waitForStartScreen(page, 2)).level, 2, 'the won level counted as the page went');
  await page.reload();
  await load(page, null);
  assert.equal((await waitForStartScreen(page, 2)).level, 2, 'and counted once');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

// A crash runs no page-hide handler: what the page stored by then is all the next one finds. A
// moment along the way from the win to the next level's start screen, each a row: the crash
// leaves the next tab past the won level with the coins it showed, paid once.
const crashMoments = [
  // At the win, before the weigher's bonus is shown: the bite's coins at least.
  { moment: 'the win', to: null },
  { moment: 'the success screen', to: 'success' },
  { moment: 'the cover after NEXT', to: 'cover' },
  { moment: 'the next start screen', to: 'next' },
];

test('a tab that crashes anywhere from the win to the next level starts past the won level with its coins once', async () => {
  for (const { moment, to } of crashMoments) {
    const { context, page, seen } = await openPhone();
    const won = await winLevelOne(page);
    let shown = won.coins;
    if (to) {
      await page.evaluate(() => window.gulpo.setTestMode(0, false));
      shown = (await waitFor(page, shows('NEXT'), `${moment}: the success screen shows its next button`)).coins;
    }
    if (to === 'cover' || to === 'next') {
      const next = await whenTappable(page, 'Success/NextButton');
      await page.touchscreen.tap(next.x, next.y);
      if (to === 'cover') {
        await waitForElement(page, 'Splash', (where) => where !== null, `${moment}: the cover comes`);
      } else {
        await waitForStartScreen(page, 2);
      }
    }
    const cdp = await context.newCDPSession(page);
    const crashed = page.waitForEvent('crash', { timeout: 10000 });
    cdp.send('Page.crash').catch(() => {});
    await crashed;
    const after = await context.newPage();
    await load(after);
    const start = await waitForStartScreen(after, 2);
    assert.equal(start.level, 2, `${moment}: past the won level`);
    if (to) {
      assert.equal(start.coins, shown, `${moment}: the coins shown, once`);
    } else {
      assert.ok(start.coins >= shown, `${moment}: the level's coins kept (${start.coins} >= ${shown})`);
    }
    assert.deepEqual(seen.errors.filter((e) => !/crash/i.test(e)), [], moment);
    await context.close();
  }
});

test('a second tab says the game is open in another tab, takes nothing over, and starts once the first closes', async () => {
  const { context, page: first } = await openPhone();
  await load(first);
  await waitForStartScreen(first, 1);
  const second = await context.newPage();
  await second.goto(site.origin + '/');
  await second.waitForSelector('#failure:not([hidden])');
  assert.match(await second.textContent('#failure-text'), /open in another tab/);
  assert.equal(await second.evaluate(() => typeof window.Module), 'undefined', 'the second tab runs no game');
  await shoot(second, 'second-tab.png');

  await first.touchscreen.tap(phone.width / 2, phone.height / 2);
  await waitFor(first, (now) => now.started, 'the first tab plays on');
  await first.close();
  await load(second, null);
  assert.equal(await second.isVisible('#failure'), false);
  await context.close();
});

test('analytics go to the endpoint the page names, as JSON beacons', async () => {
  const { context, page } = await openPhone((p) =>
    p.route(site.origin + '/', async (route) => {
      const response = await route.fetch();
      const html = (await response.text()).replace(
        '<meta name="gulpo-analytics-endpoint" content="">',
        '<meta name="gulpo-analytics-endpoint" content="/analytics">',
      );
      await route.fulfill({ response, body: html });
    }),
  );
  site.posts.length = 0;
  await load(page);
  await waitForStartScreen(page, 1);
  await page.touchscreen.tap(phone.width / 2, phone.height / 2);
  await waitFor(page, (now) => now.started, 'the first tap starts the level');
  await site.posted(1, 10000);
  assert.equal(site.posts.length, 1, 'one beacon for the level start');
  assert.equal(site.posts[0].path, '/analytics');
  const events = JSON.parse(site.posts[0].body);
  assert.equal(events.length, 1);
  assert.equal(events[0].event, 'level_start');
  assert.equal(events[0].parameters.level_number, 1);
  await context.close();
});

test('the canvas follows a rotation at the device pixel ratio (at most 2), and a phone on its side waits under a prompt to turn it', async () => {
  const { context, page } = await openPhone();
  await load(page);
  await page.setViewportSize({ width: phone.height, height: phone.width });
  const turned = await waitFor(page, (now) => now.width === phone.height * 2, 'the canvas turns');
  assert.equal(turned.height, phone.width * 2);
  assert.equal(await page.isVisible('#turn'), true, 'the prompt to turn the phone shows');
  const sideways = await state(page);
  assert.equal(sideways.paused, true, 'the game waits while the phone is on its side');
  // The prompt covers the canvas whole, so the frames under it draw nothing.
  const covered = await waitFor(page, (now) => now.frames >= sideways.frames + 10, 'frames go on under the prompt');
  assert.equal(covered.rendered, sideways.rendered, 'no picture is drawn under the prompt');
  await shoot(page, 'landscape.png');
  await page.setViewportSize(phone);
  const upright = await waitFor(page, (now) => !now.paused, 'the game comes back upright');
  await waitFor(page, (now) => now.rendered > upright.rendered, 'the game draws again upright');
  assert.equal(await page.isVisible('#turn'), false);
  await context.close();
});

test('a hidden or frozen page pauses the game and a shown one resumes it', async () => {
  const { context, page } = await openPhone();
  await load(page);
  await setVisibility(page, 'hidden');
  assert.equal((await state(page)).paused, true);
  await setVisibility(page, 'visible');
  assert.equal((await state(page)).paused, false);
  await page.evaluate(() => document.dispatchEvent(new Event('freeze')));
  assert.equal((await state(page)).paused, true);
  await page.evaluate(() => document.dispatchEvent(new Event('resume')));
  assert.equal((await state(page)).paused, false);
  await context.close();
});

// Frames the page draws while hidden: 2 s at 60 Hz, in which a level whose clock still ran
// would move its belt on.
const framesAway = 120;

test('a hidden page stops the level: nothing passes while it draws on, and a tap on "Tap to continue" resumes it', async () => {
  const { context, page } = await openPhone();
  await load(page);
  await waitForStartScreen(page, 1);
  await page.touchscreen.tap(phone.width / 2, phone.height / 2);
  const started = await waitFor(page, (now) => now.started, 'the first tap starts the level');
  await waitFor(page, (now) => now.gameTime >= started.gameTime + 1.5, 'the level plays for 1.5 s');
  await setVisibility(page, 'hidden');
  const away = await state(page);
  assert.ok(away.texts.includes('Tap to continue'), `no pause screen: ${JSON.stringify(away.texts)}`);
  await waitFor(page, (now) => now.frames >= away.frames + framesAway, `the page draws ${framesAway} frames`);
  await setVisibility(page, 'visible');
  const back = await state(page);
  assert.equal(back.passed, away.passed, 'no item passed while hidden');
  assert.equal(back.eatenHealthy + back.eatenJunk, away.eatenHealthy + away.eatenJunk);
  assert.equal(back.gameTime, away.gameTime, 'the game\'s clock stood still');
  assert.ok(back.texts.includes('Tap to continue'), 'coming back alone does not resume');
  await shoot(page, 'paused.png');

  await page.touchscreen.tap(phone.width / 2, phone.height / 2);
  const resumed = await waitFor(page, (now) => !now.texts.includes('Tap to continue'), 'a tap resumes');
  await waitFor(page, (now) => now.gameTime > resumed.gameTime + 0.5, 'the game\'s clock runs again');
  await context.close();
});

test('a mouse click, the space bar or Enter is a tap too', async () => {
  const ways = {
    mouse: (page) => page.mouse.click(phone.width / 2, phone.height / 2),
    space: (page) => page.keyboard.press('Space'),
    enter: (page) => page.keyboard.press('Enter'),
  };
  for (const [way, tap] of Object.entries(ways)) {
    const { context, page } = await openPhone();
    await load(page);
    await waitForStartScreen(page, 1);
    await tap(page);
    await waitFor(page, (now) => now.started, `a tap by ${way} starts the level`);
    await context.close();
  }
});

test('the manifest names portrait full screen and icons of the sizes it declares', async () => {
  const manifest = await (await fetch(`${site.origin}/manifest.webmanifest`)).json();
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  assert.ok(manifest.icons.length > 0);
  for (const icon of manifest.icons) {
    const png = Buffer.from(await (await fetch(`${site.origin}/${icon.src}`)).arrayBuffer());
    assert.equal(png.toString('latin1', 1, 4), 'PNG', icon.src);
    // IHDR: width and height right after the signature and the chunk header.
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
  }
});

// A purchase in the page takes the coins and gives the look in one write that cannot be half
// done: the commit record first (a page closed part way finishes it at its next load), then its
// items, then the record goes. The look comes back bought and worn after a reload.
test('a look bought in the page is stored in one write and comes back bought and worn after a reload', async () => {
  const looks = JSON.parse(fs.readFileSync(path.join(root, 'assets/LooksSettings.json'), 'utf8')).looks;
  const look = looks[1];
  const { context, page, seen } = await openPhone((p) => p.addInitScript(() => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('gulpo.coins', '5000');
    }
    window.__writes = [];
    const set = Storage.prototype.setItem;
    const remove = Storage.prototype.removeItem;
    Storage.prototype.setItem = function (key, value) {
      if (key.startsWith('gulpo.') && key !== 'gulpo.probe') window.__writes.push(['set', key, String(value)]);
      return set.call(this, key, value);
    };
    Storage.prototype.removeItem = function (key) {
      if (key.startsWith('gulpo.') && key !== 'gulpo.probe') window.__writes.push(['remove', key]);
      return remove.call(this, key);
    };
  }));
  await load(page);
  await waitForStartScreen(page, 1);
  await page.evaluate(() => { window.__writes = []; });
  assert.equal(await page.evaluate((name) => window.gulpo.buyLook(name), look.name), 'bought');
  const balance = 5000 - look.price;
  const owned = `gulpo.look${look.id}`;
  assert.deepEqual(await page.evaluate(() => window.__writes), [
    ['set', 'gulpo.commit', `coins=${balance};look${look.id}=1;`],
    ['set', 'gulpo.coins', String(balance)],
    ['set', owned, '1'],
    ['remove', 'gulpo.commit'],
    ['set', 'gulpo.lookEquipped', String(look.id)],
  ]);
  assert.equal(await page.evaluate((name) => window.gulpo.buyLook(name), look.name), 'owned', 'never paid for twice');

  await page.reload();
  await load(page, null);
  const reloaded = await waitForStartScreen(page, 1);
  assert.equal(reloaded.coins, balance);
  assert.deepEqual(reloaded.shop, { owned: [looks[0].name, look.name], equipped: look.name });
  assert.deepEqual(seen.errors, []);
  await context.close();
});

// The shop on the start screen, opened with its coin button, at both phone sizes: a look the
// coins pay for tried on, and one they do not, with how many more it needs. The pictures go to
// GULPO_SHOP_SHOTS when it is set (scripts/shop-shots: docs/shots/shop), else beside the others.
test('the shop at 390 x 844 and 360 x 640: a look tried on, and one the coins do not pay for', async () => {
  const shots = process.env.GULPO_SHOP_SHOTS || outDir;
  fs.mkdirSync(shots, { recursive: true });
  const looks = JSON.parse(fs.readFileSync(path.join(root, 'assets/LooksSettings.json'), 'utf8')).looks;
  const coins = looks[1].price + 100;
  for (const size of [{ width: 390, height: 844 }, { width: 360, height: 640 }]) {
    const context = await browser.newContext({ viewport: size, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    await page.addInitScript((balance) => localStorage.setItem('gulpo.coins', String(balance)), coins);
    await load(page);
    await waitForStartScreen(page, 1);
    const open = await whenTappable(page, 'Shop/ShopButton');
    assert.ok(open.width >= 44 && open.height >= 44, `a finger-sized button: ${JSON.stringify(open)}`);
    await page.touchscreen.tap(open.x, open.y);
    const cell = (index) => whenTappable(page, `Shop/Look${index}`);
    const tried = await cell(1);
    await page.touchscreen.tap(tried.x, tried.y);
    await waitFor(page, (now) => now.texts.includes(`${looks[1].name}: ${looks[1].price} coins`), 'the look picked and its price');
    const suffix = `${size.width}x${size.height}`;
    await page.screenshot({ path: path.join(shots, `shop-preview-${suffix}.png`) });
    const dear = await cell(2);
    await page.touchscreen.tap(dear.x, dear.y);
    const short = looks[2].price - coins;
    await waitFor(page, (now) => now.texts.includes(`Not enough coins: ${short} more`), 'how many coins the look lacks');
    await page.screenshot({ path: path.join(shots, `shop-not-enough-${suffix}.png`) });
    const now = await state(page);
    assert.equal(now.started, false, 'the taps in the shop start no level');
    assert.equal(now.coins, coins, 'trying on costs nothing');
    await context.close();
  }
});
