// The page in the player's language: chosen from navigator.languages (the browser context's
// locale), a language's texts and own glyphs fetched only when it is the one spoken, and the
// picker in the settings. Screenshots of the start, play, lose and success screens in Japanese, Russian and
// German at 360 x 640, and of the picker, go to GULPO_WEB_TEST_OUT (scripts/screenshots-i18n
// points it at docs/shots/i18n); the bytes each visit transfers, brotli as a server sends them,
// are printed.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const gamePage = require('./gamepage');

const { buildDir, shipped } = gamePage.builds();
const outDir = process.env.GULPO_WEB_TEST_OUT || path.join(buildDir, 'test-output');
const phone = { width: 360, height: 640 };
const { state, waitFor, waitForElement, firstFrame } = gamePage;

// What each language's screens say, as its catalog has it.
const words = {
  en: { level: 'LEVEL 1', again: 'TRY AGAIN', next: 'NEXT', face: null },
  ja: { level: 'レベル 1', again: 'もういちど', next: 'つぎへ', face: 'Glyphs-ja.ttf' },
  ru: { level: 'УРОВЕНЬ 1', again: 'ЕЩЁ РАЗ', next: 'ДАЛЕЕ', face: 'Glyphs-ru.ttf' },
  de: { level: 'LEVEL 1', again: 'NOCHMAL', next: 'WEITER', face: 'Glyphs-de.ttf' },
};

// Chromium and the test build's server, for every test of this file.
const served = gamePage.serveTestBuild(outDir);

async function openPhone(locale) {
  const context = await served.browser.newContext({ viewport: phone, deviceScaleFactor: 1, isMobile: true, hasTouch: true, locale });
  const page = await context.newPage();
  const fetched = [];
  page.on('request', (request) => fetched.push(new URL(request.url()).pathname.slice(1)));
  return { context, page, fetched };
}

// The brotli bytes of the shipped page's files a visit fetched (the test build's own script
// stands for the shipped one).
function brotliBytes(fetched) {
  let total = 0;
  for (const file of new Set(fetched)) {
    const compressed = path.join(shipped.site, file + '.br');
    const plain = path.join(shipped.site, file);
    if (fs.existsSync(compressed)) total += fs.statSync(compressed).size;
    else if (fs.existsSync(plain)) total += fs.statSync(plain).size;
  }
  return total;
}

const shows = (text) => (now) => now.texts.includes(text);
const shoot = (page, name) => page.screenshot({ path: path.join(outDir, name) });
const startScreen = (page, said) =>
  gamePage.eachFrameUntil(page, () => ({ ...window.gulpo.state(), splash: window.gulpo.element('Splash') }), null,
    (now) => now.texts.includes(said.level) && !now.splash, `the start screen shows ${said.level}`, 30000);

test('an English browser gets English and fetches no language files', async () => {
  const { context, page, fetched } = await openPhone('en-US');
  await firstFrame(page, served.site.origin + '/');
  await startScreen(page, words.en);
  assert.ok(!fetched.some((file) => file.startsWith('i18n/')), `fetched ${fetched}`);
  console.log(`page weight, English: ${brotliBytes(fetched)} bytes brotli`);
  await context.close();
});

for (const code of ['ja', 'ru', 'de']) {
  test(`a ${code} browser plays in ${code}: start, play, lose and success at 360 x 640`, async () => {
    const said = words[code];
    const { context, page, fetched } = await openPhone(code === 'de' ? 'de-AT' : code);
    await firstFrame(page, served.site.origin + '/');
    await startScreen(page, said);
    assert.ok(fetched.includes(`i18n/${code}.po`), `fetched ${fetched}`);
    if (said.face) assert.ok(fetched.includes(`i18n/${said.face}`), `fetched ${fetched}`);
    console.log(`page weight, ${code}: ${brotliBytes(fetched)} bytes brotli`);
    await shoot(page, `web-${code}-start.png`);
    await page.touchscreen.tap(phone.width / 2, phone.height / 2);
    const started = await waitFor(page, (now) => now.started, 'the first tap starts the level');
    await page.evaluate(() => window.gulpo.setTestMode(0, 'junk'));
    await waitFor(page, (now) => now.gameTime >= started.gameTime + 5, '5 s of play');
    await shoot(page, `web-${code}-play.png`);
    await page.evaluate(() => window.gulpo.setTestMode(4, 'junk'));
    await waitFor(page, shows(said.again), 'feeding junk loses the level', 120000);
    await page.evaluate(() => window.gulpo.setTestMode(0, false));
    const retry = await waitForElement(page, 'Lose/NextButton', (where) => where?.takesTaps, 'the retry button takes taps');
    await shoot(page, `web-${code}-lose.png`);
    await page.touchscreen.tap(retry.x, retry.y);
    await startScreen(page, said);
    await page.touchscreen.tap(phone.width / 2, phone.height / 2);
    await page.evaluate(() => window.gulpo.setTestMode(4, true));
    await waitFor(page, shows(said.next), 'the perfect player wins level 1', 240000);
    await page.evaluate(() => window.gulpo.setTestMode(0, false));
    await waitForElement(page, 'Success/NextButton', (where) => where?.takesTaps, 'the next button takes taps');
    await waitFor(page, (now) => now.texts.some((text) => text.endsWith(`${now.coins}`) && text !== `= ${now.coins}`), 'the balance counts up');
    await shoot(page, `web-${code}-success.png`);
    await context.close();
  });
}

test('the picker lists every language; a pick fetches its glyphs, speaks it and is kept over a reload', async () => {
  const { context, page, fetched } = await openPhone('en-US');
  await firstFrame(page, served.site.origin + '/');
  await startScreen(page, words.en);
  const gear = await waitForElement(page, 'Settings/Visual/SettingsButton', (where) => where?.takesTaps, 'the gear takes taps');
  await page.touchscreen.tap(gear.x, gear.y);
  const button = await waitForElement(page, 'Settings/Visual/LanguageButton', (where) => where?.takesTaps && where.width > 10, 'the language button pops in');
  await page.touchscreen.tap(button.x, button.y);
  await waitFor(page, shows('日本語'), 'the picker names every language in itself');
  const listed = (await state(page)).texts;
  for (const name of ['English', 'Deutsch', 'Русский', '日本語', '한국어', '简体中文', 'Português (Brasil)']) {
    assert.ok(listed.includes(name), `${name} in ${listed}`);
  }
  await page.waitForTimeout(400);
  await shoot(page, 'web-picker.png');
  const japanese = await waitForElement(page, 'LanguagePicker/Choice-ja', (where) => where?.takesTaps, 'the 日本語 choice takes taps');
  await page.touchscreen.tap(japanese.x, japanese.y);
  await waitFor(page, shows(words.ja.level), 'the start screen speaks Japanese once its glyphs are in');
  assert.ok(fetched.includes('i18n/Glyphs-ja.ttf'), `fetched ${fetched}`);
  await page.reload();
  await firstFrame(page, null);
  await startScreen(page, words.ja);
  await context.close();
});
