// What a frame of play costs the browser's GPU process beside the blank one-triangle page at
// the same canvas, measured from a Chrome trace (the GPU process's main thread), then the same
// with each of the frame's passes left out in turn; and the frame rates side by side. Printed
// as medians of GULPO_WEB_MEASURE_ROUNDS rounds (default 3), never held to a figure: the
// machine's load moves them. Played on the test build, whose hooks switch the passes off.
// For a two-core run: `taskset -c 0,1 node --test gpu.test.js` (the browser inherits the cores).
// With GULPO_WEB_BUILD_BEFORE naming another build's folder, each round also plays that build's
// game in turn with this one's, so that a change is measured before and after under one load.
'use strict';
const { test, before: beforeAll, after: afterAll } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { launchChromium } = require('./chromium');
const gamePage = require('./gamepage');
const { serve } = require('./server');

const { tested } = gamePage.builds();
const before = process.env.GULPO_WEB_BUILD_BEFORE ? gamePage.builds(process.env.GULPO_WEB_BUILD_BEFORE).tested : null;
const rounds = Number(process.env.GULPO_WEB_MEASURE_ROUNDS || 3);
// Seconds each measurement traces or counts frames for.
const seconds = Number(process.env.GULPO_WEB_MEASURE_SECONDS || 2);
// Seconds the game plays with the scene's resolution following the frame times before its
// frame rate is counted.
const settleSeconds = 4;

let browser;
let site;
let beforeSite;
let blankSite;

beforeAll(async () => {
  for (const build of [tested, before].filter(Boolean)) {
    assert.ok(fs.existsSync(path.join(build.site, 'index.html')), `no test build in ${build.site}; run scripts/web --test-build`);
  }
  site = await serve(tested.site);
  if (before) beforeSite = await serve(before.site);
  blankSite = await serve(__dirname);
  browser = await launchChromium();
});

afterAll(async () => {
  await browser?.close();
  await site?.close();
  await beforeSite?.close();
  await blankSite?.close();
});

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// The blank page, drawing, and the game with its first level under way (the scripted player
// feeding at the real pace) and the scene at the full resolution, so that every round measures
// the same frame whatever the machine's load makes of the render scale.
const pages = {
  blank: {
    open: async (page) => {
      await page.goto(blankSite.origin + '/blank.html');
      await page.waitForFunction(() => window.blank && window.blank.frames > 0, null, { timeout: 30000 });
    },
    frames: () => window.blank.frames,
  },
  game: {
    open: async (page, screen, origin = site.origin) => {
      await gamePage.firstFrame(page, origin + '/');
      await page.evaluate(() => window.gulpo.setMeasuredFrameTime(1000 / 60));
      // A phone on its side shows the game paused under "Turn your phone upright".
      if (screen.width > screen.height) return;
      await gamePage.waitForStartScreen(page, 1);
      await page.touchscreen.tap(screen.width / 2, screen.height / 2);
      await gamePage.waitFor(page, (now) => now.started, 'the tap starts the level');
      await page.evaluate(() => window.gulpo.setTestMode(0, true));
      await gamePage.waitFor(page, (now) => now.renderScale === 1, 'the scene at the full resolution');
    },
    frames: () => window.gulpo.state().frames,
  },
};

async function open(kind, screen, origin) {
  const context = await browser.newContext({
    viewport: { width: screen.width, height: screen.height },
    deviceScaleFactor: screen.ratio,
    isMobile: true,
    hasTouch: true,
  });
  const page = await context.newPage();
  await pages[kind].open(page, screen, origin);
  return { context, page };
}

// The frames drawn over the measurement's seconds, and their rate: a measurement, and so a wait
// on the clock.
async function countFrames(page, frames) {
  const before = await page.evaluate(frames);
  const start = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const drawn = (await page.evaluate(frames)) - before;
  return { drawn, perSecond: (drawn * 1000) / (Date.now() - start) };
}

// The outermost tasks of the GPU process's main thread in the trace: their wall time and the
// thread's CPU time inside them, in ms.
function gpuMainThreadTime(events) {
  const named = events.find((event) => event.ph === 'M' && event.name === 'thread_name' && event.args.name === 'CrGpuMain');
  assert.ok(named, 'the trace holds the GPU process\'s main thread');
  const tasks = events
    .filter((event) => event.ph === 'X' && event.pid === named.pid && event.tid === named.tid && event.dur !== undefined)
    .sort((a, b) => a.ts - b.ts);
  let wall = 0;
  let cpu = 0;
  let end = -Infinity;
  for (const task of tasks) {
    if (task.ts < end) continue;
    wall += task.dur;
    cpu += task.tdur ?? task.dur;
    end = task.ts + task.dur;
  }
  return { wall: wall / 1000, cpu: cpu / 1000 };
}

// This browser's GPU process, found among the processes this test started (other browsers may
// run beside it).
function gpuProcess() {
  const parent = (pid) => Number(fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
  const ours = (pid) => {
    for (let at = pid; at > 1; at = parent(at)) if (at === process.pid) return true;
    return false;
  };
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8').includes('--type=gpu-process') && ours(Number(entry))) return Number(entry);
    } catch {
      // A process that ended while it was read.
    }
  }
  assert.fail('no GPU process of this browser');
}

// CPU time of every thread of a process so far, in ms (SwiftShader's workers are the GPU
// process's threads: this is the software GPU's work, whatever the load stretches it to).
function processCpu(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return ((Number(fields[11]) + Number(fields[12])) * 1000) / 100;
}

// The GPU process's main-thread time per frame the page drew while the trace ran, and the
// whole process's CPU time per frame.
async function tracedFrame(page, frames) {
  const session = await browser.newBrowserCDPSession();
  const events = [];
  session.on('Tracing.dataCollected', ({ value }) => events.push(...value));
  const complete = new Promise((resolve) => session.once('Tracing.tracingComplete', resolve));
  await session.send('Tracing.start', {
    traceConfig: { includedCategories: ['toplevel', '__metadata'], recordMode: 'recordContinuously' },
    transferMode: 'ReportEvents',
  });
  const gpu = gpuProcess();
  const cpuBefore = processCpu(gpu);
  const { drawn, perSecond } = await countFrames(page, frames);
  const processTime = processCpu(gpu) - cpuBefore;
  await session.send('Tracing.end');
  await complete;
  await session.detach();
  const time = gpuMainThreadTime(events);
  return { wall: time.wall / drawn, cpu: time.cpu / drawn, all: processTime / drawn, fps: perSecond };
}

const at = (screen) => `${screen.width}x${screen.height}@${screen.ratio}`;
const ms = (value) => `${value.toFixed(2)} ms`;

// The passes a frame of play draws at the full resolution; the stretch is drawn only when the
// scene is drawn smaller, so it is measured with the scene at half the resolution.
const leftOut = [
  { label: 'everything drawn', passes: [] },
  { label: 'no clear', passes: ['clear'] },
  { label: 'no sky', passes: ['background'] },
  { label: 'no meshes', passes: ['meshes'] },
  { label: 'no shadows or particles', passes: ['sprites'] },
  { label: 'no UI', passes: ['ui'] },
  { label: 'nothing drawn', passes: ['clear', 'background', 'meshes', 'sprites', 'ui'] },
  { label: 'scene at half scale', passes: [], frameTime: 40 },
  { label: 'scene at half scale, no stretch', passes: ['stretch'], frameTime: 40 },
];

async function setPasses(page, variant) {
  await page.evaluate((passes) => window.gulpo.skipPasses(passes), variant.passes);
  await page.evaluate((time) => window.gulpo.setMeasuredFrameTime(time), variant.frameTime || 1000 / 60);
  const wanted = variant.frameTime ? 0.5 : 1;
  await gamePage.waitFor(page, (now) => now.renderScale === wanted, `the scene at scale ${wanted}`, 30000);
}

test('the GPU process\'s time per frame, the game beside the blank page, and pass by pass', async () => {
  for (const screen of [{ width: 390, height: 844, ratio: 3 }, { width: 360, height: 640, ratio: 2 }]) {
    const runs = { blank: [], before: [], ...Object.fromEntries(leftOut.map((variant) => [variant.label, []])) };
    for (let round = 0; round < rounds; ++round) {
      const blank = await open('blank', screen);
      runs.blank.push(await tracedFrame(blank.page, pages.blank.frames));
      await blank.context.close();
      if (before) {
        const old = await open('game', screen, beforeSite.origin);
        await setPasses(old.page, leftOut[0]);
        runs.before.push(await tracedFrame(old.page, pages.game.frames));
        await old.context.close();
      }
      const game = await open('game', screen);
      for (const variant of leftOut) {
        await setPasses(game.page, variant);
        runs[variant.label].push(await tracedFrame(game.page, pages.game.frames));
      }
      await game.context.close();
    }
    const figure = (label, what) => median(runs[label].map((run) => run[what]));
    const blankCpu = figure('blank', 'cpu');
    const blankWall = figure('blank', 'wall');
    const blankAll = figure('blank', 'all');
    console.log(`${at(screen)}, GPU process per frame, medians of ${rounds} rounds: blank page main thread ` +
      `${ms(blankCpu)} CPU (${ms(blankWall)} wall), all threads ${ms(blankAll)} CPU, ${figure('blank', 'fps').toFixed(1)} frames/s`);
    const line = (name, label) => {
      const cpu = figure(label, 'cpu');
      const wall = figure(label, 'wall');
      const all = figure(label, 'all');
      console.log(`  ${name}: main thread ${ms(cpu)} CPU (${ms(wall)} wall, ${(wall / blankWall).toFixed(2)} x blank), ` +
        `all threads ${ms(all)} CPU (${(all / blankAll).toFixed(2)} x blank), ${figure(label, 'fps').toFixed(1)} frames/s`);
    };
    if (before) line('the build before, everything drawn', 'before');
    for (const { label } of leftOut) line(`game, ${label}`, label);
  }
});

test('the frame rate in play beside the blank page\'s', async () => {
  for (const screen of [{ width: 844, height: 390, ratio: 3 }, { width: 390, height: 844, ratio: 3 }, { width: 360, height: 640, ratio: 2 }]) {
    // The game as a player gets it, and the same with the scene held at the full resolution.
    const runs = { blank: [], game: [], full: [], ...(before ? { before: [] } : {}) };
    const kinds = Object.keys(runs);
    for (let round = 0; round < rounds; ++round) {
      for (const kind of round % 2 ? [...kinds].reverse() : kinds) {
        const origin = kind === 'before' ? beforeSite.origin : site.origin;
        const { context, page } = await open(kind === 'blank' ? 'blank' : 'game', screen, origin);
        // The scene's resolution follows the frame times again, and is left to settle (its
        // first change makes the stretch, and each change a target of the new size) before the
        // frames are counted.
        if (kind === 'game' || kind === 'before') {
          await page.evaluate(() => window.gulpo.setMeasuredFrameTime(0));
          await page.waitForTimeout(settleSeconds * 1000);
        }
        runs[kind].push((await countFrames(page, pages[kind === 'blank' ? 'blank' : 'game'].frames)).perSecond);
        await context.close();
      }
    }
    const [blank, game, full, old] = kinds.map((kind) => median(runs[kind]));
    console.log(`${at(screen)}, frames/s in play, medians of ${rounds} rounds: game ${game.toFixed(1)}, ` +
      `blank ${blank.toFixed(1)}, ratio ${(game / blank).toFixed(2)}; the game with its scene held at the ` +
      `full resolution ${full.toFixed(1)}, ratio ${(full / blank).toFixed(2)}` +
      (before ? `; the build before ${old.toFixed(1)}, ratio ${(old / blank).toFixed(2)}` : ''));
  }
});
