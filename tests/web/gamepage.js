// What the browser test files read of the game's page: where scripts/web left its two builds,
// the page's first frame, and the game's state (through the test build's window.gulpo) read at
// its drawn frames until it is as a test waits for.
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { before, after } = require('node:test');
const { launchChromium } = require('./chromium');
const { serve } = require('./server');

const root = path.resolve(__dirname, '../..');

// scripts/web's output: the page as it ships, and the test build (the same page with the test
// hooks), each a site folder and a single HTML file.
function builds(buildDir = process.env.GULPO_WEB_BUILD || path.join(root, 'build-web')) {
  const build = (folder) => ({ site: path.join(folder, 'site'), singleFile: path.join(folder, 'gulpo.html') });
  return { buildDir, shipped: build(buildDir), tested: build(path.join(buildDir, 'test')) };
}

const state = (page) => page.evaluate(() => window.gulpo.state());

// Resolves at the page's next drawn frame (the game draws one per animation frame), or after a
// second of none (a tab the browser put in the background draws none), so that a wait still
// meets its bound.
const nextFrame = (page) =>
  page.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => resolve());
    setTimeout(resolve, 1000);
  }));

// Reads `probe(arg)` in the page at each drawn frame until `check` holds of what it read, and
// returns that; fails saying `what` and the last reading when `timeout` ms pass first (a bound
// for a game that never gets there, not a wait: a fast machine is through long before).
async function eachFrameUntil(page, probe, arg, check, what, timeout) {
  const end = Date.now() + timeout;
  for (;;) {
    const now = await page.evaluate(probe, arg);
    if (check(now)) return now;
    if (Date.now() > end) assert.fail(`${what}; the page reads ${JSON.stringify(now)}`);
    await nextFrame(page);
  }
}

// The game's state once `check` holds of it.
const waitFor = (page, check, what, timeout = 60000) =>
  eachFrameUntil(page, () => window.gulpo.state(), null, check, what, timeout);

// The UI element at `elementPath` (TestHooks.cpp's gulpo_element) once `check` holds of it.
const waitForElement = (page, elementPath, check, what, timeout = 30000) =>
  eachFrameUntil(page, (p) => window.gulpo.element(p), elementPath, check, what, timeout);

// The start screen once the splash cover, which catches taps, has faded away.
async function waitForStartScreen(page, level) {
  const screen = await eachFrameUntil(
    page,
    () => ({
      ...window.gulpo.state(),
      splash: window.gulpo.element('Splash'),
      loading: !document.getElementById('loading').hidden,
    }),
    null,
    (now) => now.texts.includes(`LEVEL ${level}`) && now.texts.includes('TAP TO FEED') && !now.splash && !now.loading,
    `the start screen shows LEVEL ${level} without the splash or the page's loading screen over it`,
    30000,
  );
  delete screen.splash;
  delete screen.loading;
  return screen;
}

// Goes to `url` when one is given, then waits for the game's first frame, which both builds
// mark with User Timing; the mark's time from navigation in ms.
async function firstFrame(page, url) {
  if (url) await page.goto(url);
  const mark = await page.waitForFunction(() => {
    const marks = performance.getEntriesByName('gulpo:first-frame', 'mark');
    return marks.length > 0 && marks[0].startTime;
  }, null, { timeout: 30000 });
  return mark.jsonValue();
}

// Serves the test build and starts Chromium before a test file's tests, and closes both after
// them: the returned object's `browser` and `site` are set once the tests run. Screenshots go to
// `outDir`, made here.
function serveTestBuild(outDir) {
  const { tested } = builds();
  const served = {};
  before(async () => {
    assert.ok(fs.existsSync(path.join(tested.site, 'index.html')), `no test build in ${tested.site}; run scripts/web --test-build`);
    fs.mkdirSync(outDir, { recursive: true });
    served.site = await serve(tested.site);
    served.browser = await launchChromium();
  });
  after(async () => {
    await served.browser?.close();
    await served.site?.close();
  });
  return served;
}

module.exports = { builds, serveTestBuild, state, eachFrameUntil, waitFor, waitForElement, waitForStartScreen, firstFrame };
