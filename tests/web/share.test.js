// Sharing in a browser that cannot share files (no Web Share API here: it is taken away before the
// page loads): a long press of the HUD's pause button on a phone takes the screenshot and the picture
// is downloaded as a PNG instead of the share sheet (a "share" event with `via` "download"); the long
// press does not pause, a tap afterwards does.
// Run with `node --test tests/web` after `bash scripts/web.sh --build-only`.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../web/serve.js');

const root = path.resolve(__dirname, '../..');
const site = process.env.STRETCHCAR_WEB_SITE || path.join(root, 'build-web/site');
const shots = process.env.STRETCHCAR_WEB_SHOTS || path.join(root, 'build-web/shots');
let server, browser, base;

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'stretchcar.wasm')), `no web build in ${site}`);
  fs.mkdirSync(shots, { recursive: true });
  server = await new Promise((resolve) => { const s = serve(site, '127.0.0.1', 0, () => resolve(s)); });
  base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

test('a long press of pause downloads the screenshot where files cannot be shared', async () => {
  const page = await browser.newPage();
  await page.emulate({ viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 13) Mobile' });
  await page.evaluateOnNewDocument(() => {
    delete Navigator.prototype.share;
    delete Navigator.prototype.canShare;
    // Downloads are links clicked by the page: keep what each would save.
    window.downloads = [];
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (this.download) window.downloads.push({ name: this.download, href: this.href });
      else click.call(this);
    };
  });
  const log = [];
  page.on('console', (m) => {
    const t = m.text();
    if (t.startsWith('{')) {
      try { log.push(JSON.parse(t)); } catch (e) { /* not an event line */ }
    }
  });
  const waitFor = async (match, ms, from = 0) => {
    const end = Date.now() + ms;
    for (;;) {
      for (let i = from; i < log.length; ++i) if (match(log[i])) return { event: log[i], index: i };
      if (Date.now() > end) throw new Error(`no event ${match} within ${ms} ms; last: ${JSON.stringify(log.slice(-5))}`);
      await new Promise((r) => setTimeout(r, 25));
    }
  };
  await page.goto(base + '?args=--autoplay', { waitUntil: 'load' });
  const inGame = await waitFor((e) => e.event === 'state' && e.state === 'InGame', 60000);

  // The middle of the pause button, top right of the HUD: on this phone it covers about x 306-375 and
  // y 144-213 of the page's CSS pixels.
  const x = 340, y = 178;
  await page.touchscreen.touchStart(x, y);
  const shot = await waitFor((e) => e.event === 'screenshot', 10000, inGame.index);
  await page.touchscreen.touchEnd();
  assert.strictEqual(shot.event.result, 'ok', JSON.stringify(shot.event));
  const shared = await waitFor((e) => e.event === 'share', 10000, shot.index);
  assert.deepStrictEqual([shared.event.target, shared.event.via, shared.event.result], ['chooser', 'download', '0']);
  const downloads = await page.evaluate(() => window.downloads);
  assert.strictEqual(downloads.length, 1, JSON.stringify(downloads));
  assert.match(downloads[0].name, /\.png$/);
  const head = await page.evaluate(async (href) => Array.from(new Uint8Array(await (await fetch(href)).arrayBuffer()).slice(0, 8)), downloads[0].href);
  assert.deepStrictEqual(head, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  await new Promise((r) => setTimeout(r, 300));
  assert.ok(!log.slice(inGame.index).some((e) => e.event === 'pause'), 'the long press paused the game');

  // A tap of the same button still pauses.
  await page.touchscreen.tap(x, y);
  const paused = await waitFor((e) => e.event === 'pause', 5000, shared.index);
  assert.strictEqual(paused.event.paused, true);
  await page.screenshot({ path: path.join(shots, 'share-paused.png') });
  await page.close();
});
