// A frame of the page that throws: the page's catch logs the first failure, counts the rest and
// goes on with the next frame, so the level still plays to its end instead of the browser's
// main loop stopping for good. Played on the test build, whose hooks make frames throw.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { launchChromium } = require('./chromium');
const gamePage = require('./gamepage');
const { serve } = require('./server');

const { tested } = gamePage.builds();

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

test('frames that throw are logged once, counted, and the level plays on to its end', async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const console = [];
  const errors = [];
  page.on('console', (message) => console.push(message.text()));
  page.on('pageerror', (error) => errors.push(error.message));
  try {
    await gamePage.firstFrame(page, site.origin + '/');
    // A tap on the start screen once the splash cover, which catches taps, is gone.
    await gamePage.waitFor(page, (now) => now.texts.includes('TAP TO FEED'), 'the start screen');
    await page.waitForFunction(() => !window.gulpo.element('Splash'), null, { timeout: 30000 });
    await page.touchscreen.tap(195, 422);
    await gamePage.waitFor(page, (now) => now.started, 'the tap starts the level');
    await page.evaluate(() => {
      window.gulpo.throwInFrames(5);
      window.gulpo.setTestMode(8, true);
    });
    const won = await gamePage.waitFor(page, (now) => now.succeeded, 'the level is won after the frames that threw');
    assert.equal(won.frameFailures, 5);
    const logged = console.filter((line) => line.includes('a test frame that throws'));
    assert.equal(logged.length, 1, `the first failure is logged, the rest counted: ${JSON.stringify(logged)}`);
    assert.match(logged[0], /frame \d+ failed: a test frame that throws/);
    assert.deepEqual(errors, [], 'nothing reaches the page as an uncaught error');
  } finally {
    await context.close();
  }
});
