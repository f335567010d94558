// The page as it ships: served compressed by our own server (scripts/web --serve), free of the
// test hooks, the 3D scene's resolution following the frame times, a second visit that plays
// offline, the single HTML file that plays from file:// without a single request, and the game
// measured beside a blank one-triangle page at two phone screens. What only the hooks can drive
// or read (a level played, the frame-time override, the bake's check) runs on the test build,
// the shipped page plus the hooks; the rest on the shipped page. Run by scripts/web-test after
// game.test.js.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { launchChromium } = require('./chromium');
const gamePage = require('./gamepage');

const root = path.resolve(__dirname, '../..');
const { buildDir, shipped, tested } = gamePage.builds();
const outDir = process.env.GULPO_WEB_TEST_OUT || path.join(buildDir, 'test-output');
// Rounds of the side-by-side measurement; the figures printed are their medians.
const rounds = Number(process.env.GULPO_WEB_MEASURE_ROUNDS || 3);

const phone = { width: 390, height: 844, ratio: 3 };
let browser;
// The shipped page (with the blank page beside it) and the test build, each on its own origin
// so that neither's service worker or storage reaches the other.
let shippedServer;
let testedServer;

// A copy of the site folder, with `extras` beside its files, served by app/web/serve.py on a
// free port.
function startServer(siteDir, extras = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'gulpo-site-'));
  fs.cpSync(siteDir, dir, { recursive: true });
  for (const extra of extras) fs.copyFileSync(extra, path.join(dir, path.basename(extra)));
  const server = spawn('python3', [path.join(root, 'app/web/serve.py'), '--directory', dir, '--port', '0', '--quiet'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const close = () => {
    server.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  };
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const found = /http:\/\/[\d.]+:\d+\//.exec(said);
      if (found) resolve({ origin: found[0].slice(0, -1), dir, close });
    });
  });
}

before(async () => {
  assert.ok(fs.existsSync(path.join(shipped.site, 'gulpo.wasm.br')), `no compressed page in ${shipped.site}; run scripts/web`);
  assert.ok(fs.existsSync(path.join(tested.site, 'gulpo.wasm.br')), `no test build in ${tested.site}; run scripts/web --test-build`);
  fs.mkdirSync(outDir, { recursive: true });
  shippedServer = await startServer(shipped.site, [path.join(__dirname, 'blank.html')]);
  testedServer = await startServer(tested.site);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  shippedServer?.close();
  testedServer?.close();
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

const { firstFrame, state, waitFor } = gamePage;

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
  const { hostname, port } = new URL(shippedServer.origin);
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

// What the test build adds: the exports of TestHooks.cpp, the names test-hooks.js offers and
// reads, and the bake check's code (its message, which only Compare holds).
function hookNames() {
  const exports = [...fs.readFileSync(path.join(root, 'app/web/TestHooks.cpp'), 'utf8')
    .matchAll(/EMSCRIPTEN_KEEPALIVE [^(]*?\b(gulpo_\w+)\(/g)].map((found) => found[1]);
  assert.ok(exports.length >= 4, `the exports of TestHooks.cpp: ${exports}`);
  return [...exports, 'setTestMode', 'setMeasuredFrameTime', 'throwInFrames', 'check-bake', 'differs from what start-up makes'];
}

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

test('the shipped page carries no test hook, and the test build is it plus the hooks', () => {
  // The files beside the page; the languages' files in i18n/ are fetched on demand and checked
  // by languages.test.js.
  const uncompressed = (dir) => fs.readdirSync(dir, { withFileTypes: true })
    .filter((entry) => entry.isFile() && !/\.(br|gz)$/.test(entry.name)).map((entry) => entry.name);
  const shippedFiles = [...uncompressed(shipped.site).map((name) => path.join(shipped.site, name)), shipped.singleFile];
  const testFiles = ['gulpo.js', 'gulpo.wasm'].map((name) => path.join(tested.site, name));
  const holds = (files, name) => files.filter((file) => fs.readFileSync(file).includes(name)).map((file) => path.basename(file));
  for (const name of hookNames()) {
    assert.notDeepEqual(holds(testFiles, name), [], `the test build holds ${name}`);
    assert.deepEqual(holds(shippedFiles, name), [], `the shipped page holds ${name}`);
  }
  // Page, loader, style, data, manifest and icons alike; the worker differs only by the hashes
  // of the two files that do.
  const differing = uncompressed(shipped.site).filter((name) =>
    !fs.readFileSync(path.join(shipped.site, name)).equals(fs.readFileSync(path.join(tested.site, name))));
  assert.deepEqual(differing.sort(), ['gulpo.js', 'gulpo.wasm', 'sw.js']);
  // The shipped worker keeps the shipped files.
  const worker = fs.readFileSync(path.join(shipped.site, 'sw.js'), 'utf8');
  const hashes = JSON.parse(/var HASHES = (\{[^}]*\});/.exec(worker)[1]);
  for (const [name, hash] of Object.entries(hashes)) {
    assert.equal(hash, sha256(fs.readFileSync(path.join(shipped.site, name))), `sw.js keeps the shipped ${name}`);
  }
  for (const [name, hash] of Object.entries(JSON.parse(/var HASHES = (\{[^}]*\});/.exec(
    fs.readFileSync(path.join(tested.site, 'sw.js'), 'utf8'))[1]))) {
    assert.equal(hash === hashes[name], !differing.includes(name), `the test build's worker keeps its own ${name}`);
  }
});

test('the shipped page parses no JSON: no JSON library in its wasm, its assets in the binary pack', () => {
  const wasm = fs.readFileSync(path.join(shipped.site, 'gulpo.wasm'));
  const data = fs.readFileSync(path.join(shipped.site, 'gulpo.data'));
  // nlohmann's exceptions name themselves so; the asset loader's text parser says these.
  for (const trace of ['[json.exception.', 'not valid JSON', 'expected a folder of assets']) {
    assert.ok(!wasm.includes(trace), `the shipped wasm holds "${trace}"`);
  }
  assert.ok(data.includes('GULPPACK'), 'the data holds the assets\' pack');
  assert.ok(!data.includes('"$schema"'), 'the data holds no JSON asset');
});

test('the server sends each file compressed as the browser accepts, with its type and a validator', async () => {
  const wasm = fs.readFileSync(path.join(shipped.site, 'gulpo.wasm'));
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
      .map((file) => fs.statSync(path.join(shipped.site, file + suffix)).size)
      .reduce((a, b) => a + b, 0));
  console.log(`page size: ${sizes[0]} bytes raw, ${sizes[1]} gzip, ${sizes[2]} brotli (page, loader, style, script, wasm, data)`);
  console.log('brotli per file: ' + ['index.html', 'loader.js', 'style.css', 'gulpo.js', 'gulpo.wasm', 'gulpo.data']
    .map((file) => `${file} ${fs.statSync(path.join(shipped.site, file + '.br')).size}`).join(', '));
});

test('slow frames lower the scene\'s resolution and it comes back when they are on time', async () => {
  // A small screen the software renderer draws at the display's rate with room to spare.
  const { context, page, errors } = await openPhone({ width: 360, height: 640, ratio: 1 });
  await firstFrame(page, testedServer.origin + '/');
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

// On the test build, whose worker is the shipped one keeping the test build's files.
test('a second visit plays a level with the network off', async () => {
  const { context, page, errors } = await openPhone(phone);
  await firstFrame(page, testedServer.origin + '/');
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
  await firstFrame(page, shippedServer.origin + '/');
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, { timeout: 30000 });
  const before = await page.evaluate(() => caches.keys());
  // A build with another style sheet: another version in sw.js.
  const worker = path.join(shippedServer.dir, 'sw.js');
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

// A page opened from `file` that may fetch nothing else: the list of what it asked for.
async function openAlone(file) {
  const { context, page, errors } = await openPhone(phone);
  const url = 'file://' + file;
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
  return { context, page, errors, asked };
}

// The shipped single file draws its game; the test build's, the same file plus the hooks, plays
// a level.
test('the single file plays from file:// and asks for nothing', async () => {
  for (const build of [shipped, tested]) {
    assert.ok(fs.existsSync(build.singleFile), `no ${build.singleFile}; run scripts/web --single-file`);
    const size = fs.statSync(build.singleFile).size;
    assert.ok(size < 2 * 1024 * 1024, `${build.singleFile} is ${size} bytes`);
  }
  const alone = await openAlone(shipped.singleFile);
  assert.deepEqual(alone.asked, [], 'no request');
  assert.deepEqual(alone.errors, []);
  await alone.context.close();

  const { context, page, errors, asked } = await openAlone(tested.singleFile);
  await playALevel(page, 1, phone);
  await page.screenshot({ path: path.join(outDir, 'single-file-success.png') });
  assert.deepEqual(asked, [], 'no request');
  assert.deepEqual(errors, []);
  console.log(`single file: ${fs.statSync(shipped.singleFile).size} bytes`);
  await context.close();
});

// The sprites and glyph fields baked at build time, each also made as the page's start-up and
// play make them (?check-bake): not one differs.
test('the baked start-up data the page ships is what its own start-up makes', async () => {
  const { context, page, errors } = await openPhone(phone);
  await firstFrame(page, testedServer.origin + '/?check-bake');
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

// Frames the page drew over `seconds`, per second: a measurement, and so a wait on the clock.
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

// Where the test build's first visit went, in milliseconds: from navigation to the files
// downloaded and the wasm compiled, to the wasm instantiated (the page's marks), then inside
// main: assets, WebGL and the renderer, the scene, the first frame (its hooks), and the mark of
// the first frame.
function startupOf(page) {
  return page.evaluate(() => {
    const mark = (name) => performance.getEntriesByName(name, 'mark')[0].startTime;
    const inside = window.gulpo.state().startup;
    return { loaded: mark('gulpo:loaded'), instantiated: mark('gulpo:instantiated'), ...inside, drawn: mark('gulpo:first-frame') };
  });
}

// Each kind is visited afresh; `play` and `frames` measure its frame rate, `reloads` its reload.
const pages = {
  blank: {
    url: () => shippedServer.origin + '/blank.html',
    firstFrame: blankFirstFrame,
    play: async () => {},
    frames: () => window.blank.frames,
    reloads: true,
  },
  // The blank page once it has downloaded and compiled the game's wasm: the soonest the game's
  // own first frame could come. Its frame rate is the blank page's, so it is not measured.
  compiled: {
    url: () => shippedServer.origin + '/blank.html?compile=gulpo.wasm',
    firstFrame: blankFirstFrame,
    reloads: true,
  },
  // The shipped page, timed by the User Timing mark of its first frame.
  game: {
    url: () => shippedServer.origin + '/',
    firstFrame: (page) => firstFrame(page),
    reloads: true,
  },
  // The test build, for what only its hooks can reach: a level under way, the scripted perfect
  // player tapping at the real pace, and where the start went. Its frame rate is the shipped
  // page's: its frames run the same code, the scripted player's few checks a frame aside, and
  // its state is read once before the count and once after. Its start is not (a larger wasm to
  // download and compile), hence the first frames of the shipped page above.
  played: {
    url: () => testedServer.origin + '/',
    firstFrame: (page) => firstFrame(page),
    startup: startupOf,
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
  const visit = pages[kind];
  const { context, page } = await openPhone(screen);
  await page.goto(visit.url());
  const run = { first: await visit.firstFrame(page) };
  if (visit.startup) run.start = await visit.startup(page);
  if (visit.play) {
    await visit.play(page, screen);
    run.fps = await framesPerSecond(page, visit.frames, 3);
  }
  if (visit.reloads) {
    await page.reload();
    run.reload = await visit.firstFrame(page);
  }
  await context.close();
  return run;
}

test('the game beside a blank one-triangle page at two phone screens', async () => {
  const screens = [{ width: 390, height: 844, ratio: 3 }, { width: 360, height: 640, ratio: 2 }];
  const kinds = Object.keys(pages);
  for (const screen of screens) {
    const runs = Object.fromEntries(kinds.map((kind) => [kind, []]));
    for (let round = 0; round < rounds; ++round) {
      // Each goes first in turn, so none always meets a browser just woken.
      for (const kind of round % 2 ? [...kinds].reverse() : kinds) {
        runs[kind].push(await measure(kind, screen));
      }
    }
    const figure = (kind, what) => median(runs[kind].map((run) => run[what]));
    const line = (kind, what, label, unit, digits) => {
      const game = figure(kind, what);
      const blank = figure('blank', what);
      return `${label}: game ${game.toFixed(digits)}${unit}, blank ${blank.toFixed(digits)}${unit}, ratio ${(game / blank).toFixed(2)}`;
    };
    const at = `${screen.width}x${screen.height}@${screen.ratio}`;
    console.log(`${at}, medians of ${rounds} runs: ` +
      [line('played', 'fps', 'frames/s in play', '', 1), line('game', 'first', 'first frame of a first visit', ' ms', 0),
        line('game', 'reload', 'of a reload', ' ms', 0)].join('; '));
    const floor = (what) => `${figure('compiled', what).toFixed(0)} ms (${(figure('compiled', what) / figure('blank', what)).toFixed(2)} x blank)`;
    console.log(`${at}, the blank page after compiling the game's wasm: first visit ${floor('first')}, reload ${floor('reload')}`);
    const overCompiled = (what) => (figure('game', what) / figure('compiled', what)).toFixed(2);
    console.log(`${at}, the game beside the blank page after compiling the wasm: first visit ${overCompiled('first')} x, reload ${overCompiled('reload')} x`);
    const parts = Object.keys(runs.played[0].start);
    console.log(`${at}, the test build's first visit (ms, medians): ` +
      parts.map((part) => `${part} ${median(runs.played.map((run) => run.start[part])).toFixed(0)}`).join(', '));
    // Only a gross regression fails: a loaded machine moves the figures a lot, and the game
    // on a software renderer is still far from the blank page's rate (about a third of it).
    assert.ok(figure('played', 'fps') >= grossRegression * figure('blank', 'fps'),
      `${at}: ${figure('played', 'fps').toFixed(1)} frames/s beside ${figure('blank', 'fps').toFixed(1)}`);
  }
});
