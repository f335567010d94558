// Lighthouse 12 (mobile, its default: a phone's screen, a slow 4G network and a slower CPU,
// simulated) on the page as it ships, served compressed by app/web/serve.py as `scripts/web
// --serve` serves it, in Debian's Chromium. Prints the four scores with the first and the
// largest contentful paint, the total blocking time, the speed index and the layout shift, and
// holds accessibility, best practices and SEO at 1; performance depends on the machine's load
// and is printed only.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { args: chromiumArgs, executablePath: chromiumPath } = require('./chromium');
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const gamePage = require('./gamepage');

const root = path.resolve(__dirname, '../..');
const { shipped, buildDir } = gamePage.builds();
const outDir = process.env.GULPO_WEB_TEST_OUT || path.join(buildDir, 'test-output');

let server;
let origin;
let chrome;

// app/web/serve.py on a free port; resolves with its origin once it says where it listens.
function startServer(siteDir) {
  server = spawn('python3', [path.join(root, 'app/web/serve.py'), '--directory', siteDir, '--port', '0', '--quiet'], {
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
  assert.ok(fs.existsSync(path.join(shipped.site, 'gulpo.wasm.br')), `no compressed page in ${shipped.site}; run scripts/web`);
  fs.mkdirSync(outDir, { recursive: true });
  origin = await startServer(shipped.site);
  const { launch } = await import('chrome-launcher');
  chrome = await launch({
    chromePath: chromiumPath(),
    // As playwright-core starts it for the other test files, with no sandbox (the tests may run
    // as root, where Chromium has none) and the new headless mode.
    chromeFlags: ['--headless=new', '--no-sandbox', ...chromiumArgs],
  });
});

after(async () => {
  await chrome?.kill();
  server?.kill();
});

test('Lighthouse on a phone gives the shipped page accessibility, best practices and SEO of 1', async () => {
  const { default: lighthouse } = await import('lighthouse');
  const { lhr, report } = await lighthouse(`${origin}/`, { port: chrome.port, output: 'html', logLevel: 'error' });
  fs.writeFileSync(path.join(outDir, 'lighthouse.html'), report);
  fs.writeFileSync(path.join(outDir, 'lighthouse.json'), JSON.stringify(lhr));
  const scores = Object.fromEntries(Object.entries(lhr.categories).map(([name, category]) => [name, category.score]));
  const paint = (id) => lhr.audits[id].numericValue;
  console.log(`lighthouse ${lhr.lighthouseVersion} (${lhr.configSettings.formFactor}): ` +
    Object.entries(scores).map(([name, score]) => `${name} ${score}`).join(', ') +
    `; FCP ${Math.round(paint('first-contentful-paint'))} ms, LCP ${Math.round(paint('largest-contentful-paint'))} ms` +
    `, TBT ${Math.round(paint('total-blocking-time'))} ms, SI ${Math.round(paint('speed-index'))} ms` +
    `, CLS ${paint('cumulative-layout-shift').toFixed(3)}`);
  // What kept a category under 1, audit by audit, for the failure message.
  const short = (name) => lhr.categories[name].auditRefs
    .filter((ref) => ref.weight > 0 && lhr.audits[ref.id].score !== null && lhr.audits[ref.id].score < 1)
    .map((ref) => `${ref.id}: ${lhr.audits[ref.id].title}`);
  assert.equal(lhr.configSettings.formFactor, 'mobile');
  for (const name of ['accessibility', 'best-practices', 'seo']) {
    assert.equal(scores[name], 1, `${name}: ${JSON.stringify(short(name))}`);
  }
  const largest = lhr.audits['largest-contentful-paint-element'].details?.items?.[0]?.items?.[0]?.node?.selector;
  assert.match(String(largest), /#loading/, 'the loading screen gives the page its largest paint');
});
