// SHARE of a kept stage in the browser: the phone's share sheet (the Web Share API) gets a link to the
// page ending in "#stage=" and the stage's code; a browser without a share sheet copies that link to
// the clipboard instead. Both are stood in for before the page loads, to see what the game hands them.
// Run with `node --test tests/web` after `bash scripts/web.sh --build-only`.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../web/serve.js');

const root = path.resolve(__dirname, '../..');
const site = process.env.STRETCHCAR_WEB_SITE || path.join(root, 'build-web/site');
const shots = process.env.STRETCHCAR_WEB_SHOTS || path.join(root, 'build-web/shots');
const CODE = fs.readFileSync(path.join(root, 'fuzz/seeds/stage_code/Stage01.code'), 'utf8').trim();
const SIZE = { width: 360, height: 640 };
let server, base;

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'stretchcar.wasm')), `no web build in ${site}`);
  fs.mkdirSync(shots, { recursive: true });
  server = await new Promise((resolve) => { const s = serve(site, '127.0.0.1', 0, () => resolve(s)); });
  base = `http://127.0.0.1:${server.address().port}/?size=${SIZE.width}x${SIZE.height}`;
});

after(() => { if (server) server.close(); });

function launch(userDataDir) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir, args });
}

async function phonePage(browser, log) {
  const page = await browser.newPage();
  await page.emulate({ viewport: { ...SIZE, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 13) Mobile' });
  await page.evaluateOnNewDocument(() => {
    // A share sheet while window.noShareSheet is unset, and a clipboard, both keeping what they get.
    window.shared = [];
    window.copied = [];
    const share = (data) => { window.shared.push(data); return Promise.resolve(); };
    Object.defineProperty(Navigator.prototype, 'share', { configurable: true, get: () => (window.noShareSheet ? undefined : share) });
    Object.defineProperty(Navigator.prototype, 'canShare', { configurable: true, get: () => (window.noShareSheet ? undefined : () => true) });
    const clipboard = { writeText: (text) => { window.copied.push(text); return Promise.resolve(); } };
    Object.defineProperty(Navigator.prototype, 'clipboard', { configurable: true, get: () => clipboard });
  });
  page.on('console', (message) => {
    const text = message.text();
    if (text.startsWith('{')) {
      try { log.push(JSON.parse(text)); } catch (e) { /* not an event line */ }
    }
  });
  return page;
}

async function waitFor(log, match, ms, from = 0) {
  const end = Date.now() + ms;
  for (;;) {
    for (let i = from; i < log.length; ++i) if (match(log[i])) return { event: log[i], index: i };
    if (Date.now() > end) throw new Error(`no event ${match} within ${ms} ms; last: ${JSON.stringify(log.slice(-5))}`);
    await new Promise((r) => setTimeout(r, 25));
  }
}

test('SHARE on My stages hands the #stage= link to the share sheet, or to the clipboard without one', async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stretchcar-share-'));
  try {
    const browser = await launch(profile);
    try {
      // The link keeps the stage; a damaged link afterwards opens My stages, where it is listed.
      const log = [];
      let page = await phonePage(browser, log);
      await page.goto(base + '#stage=' + CODE, { waitUntil: 'load' });
      await waitFor(log, (e) => e.event === 'stage_received', 60000);
      await page.close();
      log.length = 0;
      page = await phonePage(browser, log);
      await page.goto(base + '#stage=' + CODE.slice(0, 60), { waitUntil: 'load' });
      const list = await waitFor(log, (e) => e.event === 'scene_loaded' && e.scene === 'MyStages', 60000);

      // SHARE on the row of the kept stage (the list's first row, at the top right).
      const tapShare = () => page.touchscreen.tap(270, 132);
      await new Promise((r) => setTimeout(r, 700));
      await tapShare();
      const viaSheet = await waitFor(log, (e) => e.event === 'stage_shared', 10000, list.index);
      assert.deepStrictEqual([viaSheet.event.result, viaSheet.event.via], ['shared', 'share']);
      const shared = await page.evaluate(() => window.shared);
      assert.strictEqual(shared.length, 1);
      const link = shared[0].url;
      const page0 = base.replace(/\?.*$/, '');
      assert.ok(link.startsWith(page0 + '#stage='), link);
      assert.strictEqual(link.slice(link.indexOf('#stage=') + 7).length, viaSheet.event.length);
      assert.match(link, /#stage=[A-Za-z0-9_-]+$/);

      // No share sheet: the same link goes to the clipboard.
      await page.evaluate(() => { window.noShareSheet = true; });
      await tapShare();
      const viaClipboard = await waitFor(log, (e) => e.event === 'stage_shared', 10000, viaSheet.index + 1);
      assert.deepStrictEqual([viaClipboard.event.result, viaClipboard.event.via], ['copied', 'clipboard']);
      assert.deepStrictEqual(await page.evaluate(() => window.copied), [link]);
      assert.strictEqual((await page.evaluate(() => window.shared)).length, 1);
      await page.screenshot({ path: path.join(shots, 'stage-share-list.png') });
    } finally {
      await browser.close();
    }
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
