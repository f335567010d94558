// What both browser test files read of the game's page: its state, a wait for a state, and its
// first frame.
'use strict';
const assert = require('node:assert/strict');

const state = (page) => page.evaluate(() => window.gulpo.state());

// Reads the game's state every `every` ms until `check` holds and returns it; fails saying `what`
// and the last state after `timeout` ms.
async function waitFor(page, check, what, timeout, every) {
  const end = Date.now() + timeout;
  for (;;) {
    const now = await state(page);
    if (check(now)) return now;
    if (Date.now() > end) assert.fail(`${what}; the game is at ${JSON.stringify(now)}`);
    await page.waitForTimeout(every);
  }
}

// Goes to `url` when one is given, then waits for the game's first frame; its time in ms.
async function firstFrame(page, url) {
  if (url) await page.goto(url);
  await page.waitForFunction(() => window.gulpo && window.gulpo.firstFrameMs !== null, null, {
    timeout: 30000,
  });
  return page.evaluate(() => window.gulpo.firstFrameMs);
}

module.exports = { state, waitFor, firstFrame };
