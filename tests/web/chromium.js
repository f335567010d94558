// Headless Chromium as the browser test files start it: WebGL 2 on SwiftShader, and nothing
// fetched from outside (the game needs nothing from elsewhere, and Chromium gets no chance to).
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');

const args = [
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--ignore-gpu-blocklist',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-default-apps',
  '--disable-domain-reliability',
  '--disable-sync',
  '--no-first-run',
  '--no-default-browser-check',
  // The tests read English texts: the page speaks English whatever this machine is set to, unless
  // a context asks for a locale of its own (languages.test.js).
  '--lang=en-US',
];
const env = { ...process.env, LANGUAGE: 'en_US', LC_ALL: 'C' };

const executablePath = () => process.env.GULPO_CHROMIUM || '/usr/bin/chromium';

// GULPO_CHROMIUM names another browser than Debian's.
function launchChromium() {
  return chromium.launch({ executablePath: executablePath(), args, env });
}

// A browser of its own, with a profile in `profileDir` that lets frames of other sites keep
// their data, as a browser with third-party cookies allowed does (Chromium here blocks them, as
// Incognito does, and a frame of another site then gets no storage at all). One context, with
// `options` as browser.newContext takes them.
function launchChromiumKeepingThirdPartyData(profileDir, options) {
  fs.mkdirSync(path.join(profileDir, 'Default'), { recursive: true });
  fs.writeFileSync(path.join(profileDir, 'Default', 'Preferences'), JSON.stringify({ profile: { cookie_controls_mode: 0 } }));
  return chromium.launchPersistentContext(profileDir, { executablePath: executablePath(), args, env, locale: 'en-US', ...options });
}

module.exports = { args, executablePath, launchChromium, launchChromiumKeepingThirdPartyData };
