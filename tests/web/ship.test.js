// The page as it ships: served compressed by our own server (scripts/web --serve), the 3D
// scene's resolution following the frame times, a second visit that plays offline, the single
// HTML file that plays from file:// without a single request, and the game measured beside a
// blank one-triangle page at two phone screens. Run by scripts/web-test after game.test.js.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { launchChromium } = require('./chromium');
const gamePage = require('./gamepage');

const root = path.resolve(__dirname, '../..');
const buildDir = process.env.GULPO_WEB_BUILD || path.join(root, 'build-web');
const siteDir = process.env.GULPO_WEB_SITE || path.join(buildDir, 'site');
const singleFile = path.join(buildDir, 'gulpo.html');
const outDir = process.env.GULPO_WEB_TEST_OUT || path.join(buildDir, 'test-output');
// Rounds of the side-by-side measurement; the figures printed are their medians.
const rounds = Number(process.env.GULPO_WEB_MEASURE_ROUNDS || 3);

const phone = { width: 390, height: 844, ratio: 3 };
let browser;
let server;
let origin;
let servedDir;

// The page's folder as scripts/web leaves it, with the blank page beside it, served by
// app/web/serve.py on a free port.
function startServer() {
  servedDir = fs.mkdtempSync(path.join(os.tmpdir(), 'gulpo-site-'));
  fs.cpSync(siteDir, servedDir, { recursive: true });
  fs.copyFileSync(path.join(__dirname, 'blank.html'), path.join(servedDir, 'blank.html'));
  server = spawn('python3', [path.join(root, 'app/web/serve.py'), '--directory', servedDir, '--port', '0', '--quiet'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const found = /http:\/\/[\d.]+:\d+\//.exec(said);
      if (found) resolve(found[0].slice(0, -1));
    });
  });
}

before(async () => {
  assert.ok(fs.existsSync(path.join(siteDir, 'gulpo.wasm.br')), `no compressed page in ${siteDir}; run scripts/web`);
  fs.mkdirSync(outDir, { recursive: true });
  origin = await startServer();
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  server?.kill();
  if (servedDir) fs.rmSync(servedDir, { recursive: true, force: true });
});

async function openPhone(screen, options = {}) {
  const context = await browser.newContext({
    viewport: { width: screen.width, height: screen.height },
    deviceScaleFactor: screen.ratio,
    isMobile: true,
    hasTouch: true,
    ...options,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  return { context, page, errors };
}

const { firstFrame, state } = gamePage;
const waitFor = (page, check, what, timeout = 60000) =>
  gamePage.waitFor(page, check, what, timeout, 100);

// The scripted perfect player plays the level from its start screen to the success screen.
async function playALevel(page, level, screen) {
  await waitFor(page, (now) => now.texts.includes(`LEVEL ${level}`) && now.texts.includes('TAP TO FEED'),
    `the start screen shows LEVEL ${level}`);
  // A tap once the splash cover, which catches taps, is gone.
  await page.waitForFunction(() => !window.gulpo.element('Splash'), null, { timeout: 30000 });
  await page.touchscreen.tap(screen.width / 2, screen.height / 2);
  await waitFor(page, (now) => now.started, 'the tap starts the level');
  await page.evaluate(() => window.gulpo.setTestMode(8, true));
  const won = await waitFor(page, (now) => now.succeeded && now.texts.includes('NEXT'), `level ${level} is won`, 120000);
  assert.equal(won.level, level);
  return won;
}

// The path goes out as written, `..` included.
function get(file, encodings, headers = {}) {
  const { hostname, port } = new URL(origin);
  return new Promise((resolve, reject) => {
    const options = { hostname, port, path: `/${file}`, headers: { 'Accept-Encoding': encodings, ...headers } };
    const request = http.get(options, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    request.on('error', reject);
  });
}

test('the server sends each file compressed as the browser accepts, with its type and a validator', async () => {
  const wasm = fs.readFileSync(path.join(siteDir, 'gulpo.wasm'));
  const br = await get('gulpo.wasm', 'gzip, deflate, br');
  assert.equal(br.status, 200);
  assert.equal(br.headers['content-encoding'], 'br');
  assert.equal(br.headers['content-type'], 'application/wasm');
  assert.equal(br.headers.vary, 'Accept-Encoding');
  assert.equal(br.headers['cache-control'], 'no-cache');
  assert.ok(br.body.length < wasm.length / 2, `brotli: ${br.body.length} of ${wasm.length} bytes`);
  assert.ok(zlib.brotliDecompressSync(br.body).equals(wasm), 'the brotli body is the wasm');

  const gz = await get('gulpo.wasm', 'gzip');
  assert.equal(gz.headers['content-encoding'], 'gzip');
  assert.ok(zlib.gunzipSync(gz.body).equals(wasm), 'the gzip body is the wasm');
  const plain = await get('gulpo.wasm', 'identity, br;q=0');
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.ok(plain.body.equals(wasm));

  const again = await get('gulpo.wasm', 'br', { 'If-None-Match': br.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  assert.notEqual(gz.headers.etag, br.headers.etag, 'each encoding its own validator');

  const page = await get('', 'br');
  assert.equal(page.headers['content-type'], 'text/html; charset=utf-8');
  assert.match(zlib.brotliDecompressSync(page.body).toString(), /<canvas id="canvas"/);
  for (const outside of ['../index.html', '%2e%2e/%2e%2e/etc/passwd', 'gulpo.wasm.br', '.hidden', 'nothing.js']) {
    assert.equal((await get(outside, 'br')).status, 404, outside);
  }

  const sizes = ['', '.gz', '.br'].map((suffix) =>
    ['index.html', 'loader.js', 'style.css', 'gulpo.js', 'gulpo.wasm', 'gulpo.data']
      .map((file) => fs.statSync(path.join(siteDir, file + suffix)).size)
      .reduce((a, b) => a + b, 0));
  console.log(`page size: ${sizes[0]} bytes raw, ${sizes[1]} gzip, ${sizes[2]} brotli (page, loader, style, script, wasm, data)`);
});

test('slow frames lower the scene\'s resolution and it comes back when they are on time', async () => {
  // A small screen the software renderer draws at the display's rate with room to spare.
  const { context, page, errors } = await openPhone({ width: 360, height: 640, ratio: 1 });
  await firstFrame(page, origin + '/');
  await page.evaluate(() => window.gulpo.setMeasuredFrameTime(1000 / 60));
  const full = await waitFor(page, (now) => now.renderScale === 1, 'the scene at the full resolution');
  assert.equal(full.sceneWidth, full.width);
  // Frames of 40 ms on a 60 Hz display, then on time: measured so by the page's hook, so that
  // a busy test machine does not decide.
  await page.evaluate(() => window.gulpo.setMeasuredFrameTime(40));
  const lowered = await waitFor(page, (now) => now.renderScale < 1, 'slow frames lower the scale', 10000);
  assert.ok(lowered.sceneWidth < lowered.width, `the scene ${lowered.sceneWidth} wide on a ${lowered.width} canvas`);
  const lowest = await waitFor(page, (now) => now.renderScale <= 0.5, 'the scale falls to its lower bound', 10000);
  assert.equal(lowest.renderScale, 0.5, 'no lower than the bound');
  await page.screenshot({ path: path.join(outDir, 'render-scale-half.png') });
  await page.evaluate(() => window.gulpo.setMeasuredFrameTime(1000 / 60));
  const back = await waitFor(page, (now) => now.renderScale === 1, 'frames on time raise it back', 60000);
  assert.equal(back.sceneWidth, back.width);
  await page.evaluate(() => window.gulpo.setMeasuredFrameTime(0));
  assert.deepEqual(errors, []);
  await context.close();
});

test('a second visit plays a level with the network off', async () => {
  const { context, page, errors } = await openPhone(phone);
  await firstFrame(page, origin + '/');
  // The worker is in charge of the page once it has kept every file.
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, { timeout: 30000 });
  const kept = await page.evaluate(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names[0]);
    return { names, files: (await cache.keys()).map((request) => new URL(request.url).pathname) };
  });
  assert.equal(kept.names.length, 1, `one cache: ${kept.names}`);
  assert.ok(kept.files.includes('/gulpo.wasm') && kept.files.includes('/index.html'), kept.files.join(', '));

  await context.setOffline(true);
  await page.reload();
  await firstFrame(page);
  await playALevel(page, 1, phone);
  await page.screenshot({ path: path.join(outDir, 'offline-success.png') });
  assert.deepEqual(errors, []);
  await context.close();
});

test('a new build replaces the kept files and removes the old cache', async () => {
  const { context, page } = await openPhone({ width: 360, height: 640, ratio: 1 });
  await firstFrame(page, origin + '/');
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, { timeout: 30000 });
  const before = await page.evaluate(() => caches.keys());
  // A build with another style sheet: another version in sw.js.
  const worker = path.join(servedDir, 'sw.js');
  const original = fs.readFileSync(worker, 'utf8');
  try {
    fs.writeFileSync(worker, original.replace(/var VERSION = '[^']*'/, "var VERSION = 'next-build'"));
    for (const suffix of ['.br', '.gz']) fs.rmSync(worker + suffix, { force: true });
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === 'gulpo-next-build';
    }, null, { timeout: 30000 });
    assert.equal(before.length, 1);
    assert.notEqual(before[0], 'gulpo-next-build');
  } finally {
    fs.writeFileSync(worker, original);
    await context.close();
  }
});

test('the single file plays from file:// and asks for nothing', async () => {
  assert.ok(fs.existsSync(singleFile), `no ${singleFile}; run scripts/web --single-file`);
  const size = fs.statSync(singleFile).size;
  assert.ok(size < 2 * 1024 * 1024, `gulpo.html is ${size} bytes`);
  const { context, page, errors } = await openPhone(phone);
  const url = 'file://' + singleFile;
  const asked = [];
  page.on('request', (request) => {
    if (request.url() !== url) asked.push(request.url());
  });
  await context.route('**/*', (route) => {
    if (route.request().url() === url) return route.continue();
    asked.push(route.request().url());
    return route.abort();
  });
  await firstFrame(page, url);
  await playALevel(page, 1, phone);
  await page.screenshot({ path: path.join(outDir, 'single-file-success.png') });
  assert.deepEqual(asked, [], 'no request');
  assert.deepEqual(errors, []);
  console.log(`single file: ${size} bytes`);
  await context.close();
});

// The sprites and glyph fields baked at build time, each also made as the page's start-up and
// play make them (?check-bake): not one differs.
test('the baked start-up data the page ships is what its own start-up makes', async () => {
  const { context, page, errors } = await openPhone(phone);
  await firstFrame(page, origin + '/?check-bake');
  await playALevel(page, 1, phone);
  const { bake } = await state(page);
  assert.ok(bake.entries > 0, 'the page reads its baked data');
  assert.ok(bake.compared > 0, `entries compared: ${bake.compared} of ${bake.entries}`);
  assert.deepEqual(bake.differing, []);
  assert.deepEqual(errors, []);
  console.log(`baked data: ${bake.compared} of ${bake.entries} entries taken and made alike`);
  await context.close();
});

// The game's frame rate in play, as a share of the blank page's, below which the test fails.
const grossRegression = 0.1;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Frames the page drew over `seconds`, per second.
async function framesPerSecond(page, frames, seconds) {
  const before = await page.evaluate(frames);
  const start = Date.now();
  await page.waitForTimeout(seconds * 1000);
  return ((await page.evaluate(frames)) - before) * 1000 / (Date.now() - start);
}

async function blankFirstFrame(page) {
  await page.waitForFunction(() => window.blank && window.blank.firstFrameMs !== null, null, { timeout: 30000 });
  return page.evaluate(() => window.blank.firstFrameMs);
}

const pages = {
  blank: {
    url: () => origin + '/blank.html',
    firstFrame: blankFirstFrame,
    play: async () => {},
    frames: () => window.blank.frames,
  },
  // The blank page once it has downloaded and compiled the game's wasm: the soonest the game's
  // own first frame could come. Its frame rate is the blank page's, so it is not measured.
  compiled: {
    url: () => origin + '/blank.html?compile=gulpo.wasm',
    firstFrame: blankFirstFrame,
  },
  game: {
    url: () => origin + '/',
    firstFrame: (page) => firstFrame(page),
    // The level under way, the scripted perfect player tapping at the real pace.
    play: async (page, screen) => {
      await page.waitForFunction(() => !window.gulpo.element('Splash') && window.gulpo.state().texts.includes('TAP TO FEED'), null, { timeout: 30000 });
      await page.touchscreen.tap(screen.width / 2, screen.height / 2);
      await waitFor(page, (now) => now.started, 'the tap starts the level');
      await page.evaluate(() => window.gulpo.setTestMode(0, true));
    },
    frames: () => window.gulpo.state().frames,
  },
};

// A first visit in a fresh browser context (nothing cached, no worker), play, then a reload.
async function measure(kind, screen) {
  const { context, page } = await openPhone(screen);
  await page.goto(pages[kind].url());
  const first = await pages[kind].firstFrame(page);
  const start = kind === 'game' ? await startupOf(page) : null;
  let fps = null;
  if (pages[kind].play) {
    await pages[kind].play(page, screen);
    fps = await framesPerSecond(page, pages[kind].frames, 3);
  }
  await page.reload();
  const reload = await pages[kind].firstFrame(page);
  await context.close();
  return { fps, first, reload, start };
}

// Where a first visit's time went, in milliseconds: from navigation to the files downloaded and
// the wasm compiled, to the wasm instantiated, then inside main: assets, WebGL and the
// renderer, the scene, the first frame.
function startupOf(page) {
  return page.evaluate(() => {
    const g = window.gulpo;
    const inside = g.state().startup;
    return { loaded: g.loadedMs, instantiated: g.instantiatedMs, ...inside, drawn: g.firstFrameMs };
  });
}

test('the game beside a blank one-triangle page at two phone screens', async () => {
  const screens = [{ width: 390, height: 844, ratio: 3 }, { width: 360, height: 640, ratio: 2 }];
  for (const screen of screens) {
    const runs = { game: [], blank: [], compiled: [] };
    for (let round = 0; round < rounds; ++round) {
      // Each goes first in turn, so none always meets a browser just woken.
      for (const kind of round % 2 ? ['game', 'compiled', 'blank'] : ['blank', 'compiled', 'game']) {
        runs[kind].push(await measure(kind, screen));
      }
    }
    const figure = (kind, what) => median(runs[kind].map((run) => run[what]));
    const line = (what, label, unit, digits) => {
      const game = figure('game', what);
      const blank = figure('blank', what);
      return `${label}: game ${game.toFixed(digits)}${unit}, blank ${blank.toFixed(digits)}${unit}, ratio ${(game / blank).toFixed(2)}`;
    };
    console.log(`${screen.width}x${screen.height}@${screen.ratio}, medians of ${rounds} runs: ` +
      [line('fps', 'frames/s in play', '', 1), line('first', 'first frame of a first visit', ' ms', 0),
        line('reload', 'of a reload', ' ms', 0)].join('; '));
    const floor = (what) => `${figure('compiled', what).toFixed(0)} ms (${(figure('compiled', what) / figure('blank', what)).toFixed(2)} x blank)`;
    console.log(`${screen.width}x${screen.height}@${screen.ratio}, the blank page after compiling the game's wasm: ` +
      `first visit ${floor('first')}, reload ${floor('reload')}`);
    const parts = Object.keys(runs.game[0].start);
    console.log(`${screen.width}x${screen.height}@${screen.ratio}, the game's first visit (ms, medians): ` +
      parts.map((part) => `${part} ${median(runs.game.map((run) => run.start[part])).toFixed(0)}`).join(', '));
    // Only a gross regression fails: a loaded machine moves the figures a lot, and the game
    // on a software renderer is still far from the blank page's rate (about a third of it).
    assert.ok(figure('game', 'fps') >= grossRegression * figure('blank', 'fps'),
      `${screen.width}x${screen.height}@${screen.ratio}: ${figure('game', 'fps').toFixed(1)} frames/s beside ${figure('blank', 'fps').toFixed(1)}`);
  }
});
