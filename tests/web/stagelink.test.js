// A stage's link in the browser: the page at …/#stage=CODE hands the code to the game, which keeps the
// stage among the player's own (IndexedDB) and plays it; the bot clears it with the solution the code
// carries. A reload without the link finds the stage still kept (My stages lists it). A damaged link
// opens My stages and plays nothing.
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
// The code of the shipped Stage01 (a seed of the code decoder's fuzz target).
const CODE = fs.readFileSync(path.join(root, 'fuzz/seeds/stage_code/Stage01.code'), 'utf8').trim();
const SIZE = { width: 360, height: 640 };

let server, base;

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'stretchcar.wasm')), `no web build in ${site}`);
  fs.mkdirSync(shots, { recursive: true });
  server = await new Promise((resolve) => { const s = serve(site, '127.0.0.1', 0, () => resolve(s)); });
  base = `http://127.0.0.1:${server.address().port}/`;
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
  await page.emulate({
    viewport: { ...SIZE, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 13) Mobile',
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

const query = (args) => `?size=${SIZE.width}x${SIZE.height}&args=${encodeURIComponent(args)}`;

test('a #stage= link keeps its stage and the bot clears it with the stored solution', async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stretchcar-link-'));
  try {
    let browser = await launch(profile);
    try {
      const log = [];
      const page = await phonePage(browser, log);
      await page.goto(base + query('--autoplay') + '#stage=' + CODE, { waitUntil: 'load' });
      const kept = await waitFor(log, (e) => e.event === 'stage_received', 60000);
      assert.match(kept.event.path, /Received 1\.json$/);
      await waitFor(log, (e) => e.event === 'test_play', 10000, kept.index);
      const goal = await waitFor(log, (e) => (e.event === 'state' && e.state === 'Goal') || e.event === 'fail', 120000, kept.index);
      await page.screenshot({ path: path.join(shots, 'stage-link.png') });
      assert.strictEqual(goal.event.event, 'state', `the link's stage was failed: ${JSON.stringify(goal.event)}`);
      // The bot presses the result's button: back to My stages.
      await waitFor(log, (e) => e.event === 'scene_loaded' && e.scene === 'MyStages', 30000, goal.index);
    } finally {
      await browser.close();
    }
    // The kept stage outlives the page: the same link again keeps no second copy.
    browser = await launch(profile);
    try {
      const again = [];
      const page = await phonePage(browser, again);
      await page.goto(base + query('') + '#stage=' + CODE, { waitUntil: 'load' });
      await waitFor(again, (e) => e.event === 'test_play', 60000);
      assert.ok(!again.some((e) => e.event === 'stage_received'), 'the stage was kept twice');
    } finally {
      await browser.close();
    }
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

test('a damaged #stage= link opens My stages and plays nothing', async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stretchcar-badlink-'));
  const browser = await launch(profile);
  try {
    const log = [];
    const page = await phonePage(browser, log);
    await page.goto(base + query('') + '#stage=' + CODE.slice(0, 60), { waitUntil: 'load' });
    await waitFor(log, (e) => e.event === 'scene_loaded' && e.scene === 'MyStages', 60000);
    await page.screenshot({ path: path.join(shots, 'stage-link-damaged.png') });
    assert.ok(!log.some((e) => e.event === 'test_play' || e.event === 'stage_received'));
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
