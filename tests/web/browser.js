// What the browser tests share: the web build served on the loopback address by web/serve.js for the
// length of a test file, Debian's chromium (headless, driven by puppeteer-core), phone pages whose event
// log (the game mirrors it to the console) lands in an array, and waiting on that log.
//
//   const web = require('./browser');
//   const site = web.serveSite({ browser: true });   // before(): site.base, site.browser; after(): closed
//   const { page, log, waitFor } = await web.phonePage(site.browser, { width: 360, height: 640 });
//
// Run the tests with `node --test tests/web` after `bash scripts/web.sh --build-only`.
'use strict';
const { before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../web/serve.js');

const root = path.resolve(__dirname, '../..');
const site = process.env.STRETCHCAR_WEB_SITE || path.join(root, 'build-web/site');
const shots = process.env.STRETCHCAR_WEB_SHOTS || path.join(root, 'build-web/shots');
const ANDROID = 'Mozilla/5.0 (Linux; Android 13) Mobile';

// Chromium as the tests run it: software GL, no sound, timers never throttled in the background.
function launch(options = {}) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  // Chromium's sandbox cannot start as root (CI's container); a player's browser keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args, ...options });
}

// Serves the site for the test file (before: the server, and with `browser` one shared browser; after:
// both closed). The returned object is filled in by the time the tests run.
function serveSite({ browser = false } = {}) {
  let started;
  // `ready`: for a file's own before() hooks (node does not promise to run them after this one).
  const state = { base: null, server: null, browser: null, ready: new Promise((resolve) => { started = resolve; }) };
  before(async () => {
    try {
      assert.ok(fs.existsSync(path.join(site, 'stretchcar.wasm')), `no web build in ${site}`);
      fs.mkdirSync(shots, { recursive: true });
      state.server = await new Promise((resolve) => { const s = serve(site, '127.0.0.1', 0, () => resolve(s)); });
      state.base = `http://127.0.0.1:${state.server.address().port}/`;
      if (browser) state.browser = await launch();
    } finally {
      started();
    }
  });
  after(async () => {
    if (state.browser) await state.browser.close();
    if (state.server) state.server.close();
  });
  return state;
}

// The first event after `from` (an index into `log`) that `match`es, within `ms` milliseconds, as
// { event, index }; the error names the last events seen.
async function waitFor(log, match, ms, from = 0) {
  const end = Date.now() + ms;
  for (;;) {
    for (let i = from; i < log.length; ++i) if (match(log[i])) return { event: log[i], index: i };
    if (Date.now() > end) throw new Error(`no event ${match} within ${ms} ms; last: ${JSON.stringify(log.slice(-5))}`);
    await new Promise((r) => setTimeout(r, 25));
  }
}

// A new page of `browser` emulating a touch phone of `viewport` (CSS pixels; deviceScaleFactor 1 unless
// given), its event log in `log` (or a new array). waitFor(match, ms, from) waits on that log.
async function phonePage(browser, viewport, log = []) {
  const page = await browser.newPage();
  await page.emulate({ viewport: { deviceScaleFactor: 1, ...viewport, isMobile: true, hasTouch: true }, userAgent: ANDROID });
  page.on('console', (message) => {
    const text = message.text();
    if (text.startsWith('{')) {
      try { log.push(JSON.parse(text)); } catch (e) { /* not an event line */ }
    }
  });
  return { page, log, waitFor: (match, ms, from = 0) => waitFor(log, match, ms, from) };
}

// The page's address for a game screen of `size` ({width, height}) and these command-line arguments.
const query = (size, args = '') => `?size=${size.width}x${size.height}&args=${encodeURIComponent(args)}`;

// The canvas's box on the page (CSS pixels): [left, top, width, height].
const canvasBox = (page) => page.$eval('#canvas', (c) => { const b = c.getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; });

// Touch events of game screen pixels (origin bottom-left, a screen of `size`) sent through the DevTools
// protocol as a phone's touchscreen sends them: `points` are {x, y, id} of the fingers still down.
async function touch(page, size, type, points) {
  const [left, top, width, height] = await canvasBox(page);
  const touchPoints = points.map((p) => ({
    x: left + (p.x / size.width) * width, y: top + (1 - p.y / size.height) * height, id: p.id, radiusX: 4, radiusY: 4, force: 1,
  }));
  await page._client().send('Input.dispatchTouchEvent', { type, touchPoints });
}

const frame = () => new Promise((r) => setTimeout(r, 17));

// A tap of one finger at game screen pixels (x, y).
async function tap(page, size, x, y) {
  await touch(page, size, 'touchStart', [{ x, y, id: 1 }]);
  await frame();
  await touch(page, size, 'touchEnd', []);
}

module.exports = { root, site, shots, launch, serveSite, waitFor, phonePage, query, canvasBox, touch, tap, frame, ANDROID };
