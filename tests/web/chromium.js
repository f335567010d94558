// Headless Chromium as both browser test files start it: WebGL 2 on SwiftShader, and nothing
// fetched from outside (the game needs nothing from elsewhere, and Chromium gets no chance to).
'use strict';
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
];

// GULPO_CHROMIUM names another browser than Debian's.
function launchChromium() {
  return chromium.launch({ executablePath: process.env.GULPO_CHROMIUM || '/usr/bin/chromium', args });
}

module.exports = { launchChromium };
