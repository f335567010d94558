// What a frame of play costs the browser's GPU process beside the blank one-triangle page at
// the same canvas, measured from a Chrome trace (the GPU process's main thread), then the same
// with each of the frame's passes left out in turn; and the frame rates side by side. Printed
// as medians of GULPO_WEB_MEASURE_ROUNDS rounds (default 3), never held to a figure: the
// machine's load moves them. Played on the test build, whose hooks switch the passes off.
// For a two-core run: `taskset -c 0,1 node --test gpu.test.js` (the browser inherits the cores).
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { launchChromium } = require('./chromium');
const gamePage = require('./gamepage');
const { serve } = require('./server');

const { tested } = gamePage.builds();
const rounds = Number(process.env.GULPO_WEB_MEASURE_ROUNDS || 3);
// Seconds each measurement traces or counts frames for.
const seconds = Number(process.env.GULPO_WEB_MEASURE_SECONDS || 2);
// Seconds the game plays with the scene's resolution following the frame times before its
// frame rate is counted.
const settleSeconds = 4;

let browser;
let site;
let blankSite;

before(async () => {
  assert.ok(fs.existsSync(path.join(tested.site, 'index.html')), `no test build in ${tested.site}; run scripts/web --test-build`);
  site = await serve(tested.site);
  blankSite = await serve(__dirname);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await site?.close();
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
    open: async (page, screen) => {
      await gamePage.firstFrame(page, site.origin + '/');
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

async function open(kind, screen) {
  const context = await browser.newContext({
    viewport: { width: screen.width, height: screen.height },
    deviceScaleFactor: screen.ratio,
    isMobile: true,
    hasTouch: true,
  });
  const page = await context.newPage();
  await pages[kind].open(page, screen);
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

// The GPU process's main-thread time per frame the page drew while the trace ran.
async function tracedFrame(page, frames) {
  const session = await browser.newBrowserCDPSession();
  const events = [];
  session.on('Tracing.dataCollected', ({ value }) => events.push(...value));
  const complete = new Promise((resolve) => session.once('Tracing.tracingComplete', resolve));
  await session.send('Tracing.start', {
    traceConfig: { includedCategories: ['toplevel', '__metadata'], recordMode: 'recordContinuously' },
    transferMode: 'ReportEvents',
  });
  const { drawn, perSecond } = await countFrames(page, frames);
  await session.send('Tracing.end');
  await complete;
  await session.detach();
  const time = gpuMainThreadTime(events);
  return { wall: time.wall / drawn, cpu: time.cpu / drawn, fps: perSecond };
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
    const runs = { blank: [], ...Object.fromEntries(leftOut.map((variant) => [variant.label, []])) };
    for (let round = 0; round < rounds; ++round) {
      const blank = await open('blank', screen);
      runs.blank.push(await tracedFrame(blank.page, pages.blank.frames));
      await blank.context.close();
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
    console.log(`${at(screen)}, GPU process main thread per frame, medians of ${rounds} rounds: ` +
      `blank page ${ms(blankCpu)} CPU (${ms(blankWall)} wall, ${figure('blank', 'fps').toFixed(1)} frames/s)`);
    for (const { label } of leftOut) {
      const cpu = figure(label, 'cpu');
      console.log(`  game, ${label}: ${ms(cpu)} CPU (${ms(figure(label, 'wall'))} wall), ` +
        `${(cpu / blankCpu).toFixed(2)} x blank, ${figure(label, 'fps').toFixed(1)} frames/s`);
    }
  }
});

test('the frame rate in play beside the blank page\'s', async () => {
  for (const screen of [{ width: 844, height: 390, ratio: 3 }, { width: 390, height: 844, ratio: 3 }, { width: 360, height: 640, ratio: 2 }]) {
    // The game as a player gets it, and the same with the scene held at the full resolution.
    const runs = { blank: [], game: [], full: [] };
    const kinds = Object.keys(runs);
    for (let round = 0; round < rounds; ++round) {
      for (const kind of round % 2 ? [...kinds].reverse() : kinds) {
        const { context, page } = await open(kind === 'blank' ? 'blank' : 'game', screen);
        // The scene's resolution follows the frame times again, and is left to settle (its
        // first change makes the stretch, and each change a target of the new size) before the
        // frames are counted.
        if (kind === 'game') {
          await page.evaluate(() => window.gulpo.setMeasuredFrameTime(0));
          await page.waitForTimeout(settleSeconds * 1000);
        }
        runs[kind].push((await countFrames(page, pages[kind === 'blank' ? 'blank' : 'game'].frames)).perSecond);
        await context.close();
      }
    }
    const [blank, game, full] = kinds.map((kind) => median(runs[kind]));
    console.log(`${at(screen)}, frames/s in play, medians of ${rounds} rounds: game ${game.toFixed(1)}, ` +
      `blank ${blank.toFixed(1)}, ratio ${(game / blank).toFixed(2)}; the game with its scene held at the ` +
      `full resolution ${full.toFixed(1)}, ratio ${(full / blank).toFixed(2)}`);
  }
});
