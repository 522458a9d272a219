// The browser build played in a real browser: Debian's chromium, headless, as a phone (portrait,
// touch), driven over the DevTools protocol by puppeteer-core, against the page served on the loopback
// address by a server this test starts and stops. It loads the page, waits for the title, taps start
// and draws the first stage's stroke by touch (a second finger meanwhile must draw nothing), waits for
// the goal and the synced save in the event log (which the page mirrors to the console), reloads and
// finds the save. Screenshots of the title and of play go to $STRETCHCAR_WEB_SHOTS (default
// build-web/shots). The game's vibrations must reach navigator.vibrate, and the screen's safe area (a
// notch forced through the DevTools protocol) the game. Run with `node --test tests/web` after
// `bash scripts/web.sh --build-only`.
'use strict';
const { test, before } = require('node:test');
const assert = require('node:assert');
const path = require('path');
const web = require('./browser');

const GAME = { width: 450, height: 800 };  // the game screen the test asks for (?size=), origin bottom-left
const GAME_W = GAME.width, GAME_H = GAME.height;
const site = web.serveSite({ browser: true });
let page, events, base;

// A page as a touch phone in portrait whose event log (mirrored to the console) lands in the returned
// array, and whose vibrator records what it is asked to play (window.vibrations).
async function phonePage() {
  const p = await web.phonePage(site.browser, GAME);
  await p.page.evaluateOnNewDocument(() => {
    window.vibrations = [];
    Object.defineProperty(navigator, 'vibrate', { value: (pattern) => { window.vibrations.push(pattern); return true; } });
  });
  return p;
}

before(async () => {
  await site.ready;
  ({ page, log: events } = await phonePage());
  base = site.base;
});

// The first event after `from` (an index into the log) that matches, within `ms` milliseconds.
const waitFor = (match, ms, from = 0, log = events) => web.waitFor(log, match, ms, from);
const touch = (type, points) => web.touch(page, GAME, type, points);
const frame = web.frame;

test('the game plays by touch in the browser and keeps its save', async () => {
  // What the server sends up to the title (the page's downloads and the service worker's copies):
  // the brotli copies, under 2 MB in all.
  let bytes = 0;
  const encoding = new Map();
  const count = (req, res) => res.on('finish', () => {
    bytes += res.sentBytes || 0;
    // (The service worker's copies are mostly revalidations, answered 304 without a body.)
    if (res.statusCode === 200) encoding.set(path.basename(new URL(req.url, base).pathname) || 'index.html', res.sentEncoding || '');
  });
  site.server.on('request', count);
  const started = Date.now();
  await page.goto(base + '?size=450x800', { waitUntil: 'load' });
  const title = await waitFor((e) => e.event === 'state' && e.state === 'Title', 30000);
  const toTitle = Date.now() - started;
  await new Promise((r) => setTimeout(r, 1500));  // the service worker takes its copies
  site.server.off('request', count);
  console.log(`# page load to title: ${toTitle} ms, ${bytes} bytes over the wire (with the service worker's copies)`);
  for (const file of ['stretchcar.wasm', 'stretchcar.data', 'stretchcar.js', 'index.html']) {
    assert.strictEqual(encoding.get(file), 'br', `${file} was sent as ${encoding.get(file)}`);
  }
  assert.ok(bytes <= 2000000, `${bytes} bytes over the wire to the title`);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => !!r)), 'no service worker');
  await page.screenshot({ path: path.join(web.shots, 'title.png') });

  // Start by a tap on the title.
  await touch('touchStart', [{ x: 225, y: 360, id: 1 }]);
  await frame();
  await touch('touchEnd', []);
  const inGame = await waitFor((e) => e.event === 'state' && e.state === 'InGame', 10000, title.index);

  // The first stage's stroke, with a second finger down for most of it: the second finger must not
  // press, move or lift the pointer.
  const path1 = [{ x: 105, y: 90.7 }];
  for (let i = 1; i <= 6; ++i) path1.push({ x: 105 + 6 * i, y: 90.7 + 12.44 * i });
  for (let i = 1; i <= 6; ++i) path1.push({ x: 141 + 34 * i, y: 165.3 });
  let stroke = null;
  for (let attempt = 0; attempt < 8 && !stroke; ++attempt) {
    await new Promise((r) => setTimeout(r, attempt === 0 ? 4000 : 1000));  // the car lands first
    const downsBefore = events.filter((e) => e.event === 'pointer_down').length;
    const from = events.length;
    await touch('touchStart', [path1[0]].map((p) => ({ ...p, id: 1 })));
    await frame();
    await touch('touchMove', [{ ...path1[0], id: 1 }, { x: 400, y: 700, id: 2 }]);
    for (let i = 1; i < path1.length; ++i) {
      await touch('touchMove', [{ ...path1[i], id: 1 }, { x: 400 - 20 * i, y: 700 - 30 * i, id: 2 }]);
      await frame();
    }
    await touch('touchEnd', [{ ...path1[path1.length - 1], id: 1 }]);  // finger 2 stays, finger 1 lifts
    await frame();
    await touch('touchEnd', []);
    try {
      stroke = (await waitFor((e) => e.event === 'stroke', 1500, from)).event;
    } catch (e) {
      continue;  // the car was not drawable yet: draw again
    }
    const downs = events.filter((e) => e.event === 'pointer_down').length - downsBefore;
    assert.strictEqual(downs, 1, 'the second finger pressed the pointer');
  }
  assert.ok(stroke, 'no stroke was taken');
  assert.strictEqual(stroke.accepted, true);
  // Finger 1's path is about 10.7 units long in the world; a pointer that followed finger 2 would differ.
  assert.ok(Math.abs(stroke.length - 10.75) < 1.5, `stroke length ${stroke.length}`);
  await page.screenshot({ path: path.join(web.shots, 'play.png') });
  // Drawing vibrates; every vibration of the game reaches the phone's vibrator as a pattern.
  const vibrations = await page.evaluate(() => window.vibrations);
  assert.ok(events.some((e) => e.event === 'vibration'), 'drawing did not vibrate');
  assert.strictEqual(vibrations.length, events.filter((e) => e.event === 'vibration').length);
  for (const p of vibrations) assert.ok(Array.isArray(p) && p.length > 0 && p.every((ms) => ms > 0), JSON.stringify(p));

  const goal = await waitFor((e) => e.event === 'state' && e.state === 'Goal', 60000, inGame.index);
  const fps = (goal.event.frame - inGame.event.frame) / (goal.event.t - inGame.event.t);
  console.log(`# frames per second while playing stage 1: ${fps.toFixed(1)}`);

  // The result panel: the next button, then the income button, as the bot presses them.
  for (const y of [400, 226]) {
    await new Promise((r) => setTimeout(r, 2500));
    await touch('touchStart', [{ x: 225, y, id: 1 }]);
    await frame();
    await touch('touchEnd', []);
  }
  const save = await waitFor((e) => e.event === 'save', 15000, goal.index);
  assert.strictEqual(save.event.synced, true, 'the save did not reach IndexedDB');
  assert.strictEqual(save.event.stage, 2);

  // A reload finds the save in IndexedDB.
  const from = events.length;
  await page.reload({ waitUntil: 'load' });
  const loaded = await waitFor((e) => e.event === 'gameDataLoaded', 30000, from);
  assert.notStrictEqual(loaded.event.source, 'new');
  assert.strictEqual(loaded.event.stage, 2);
});

test('the screen\'s safe area reaches the game and follows a resize', async () => {
  const { page: phone, log } = await phonePage();
  const cdp = await phone.createCDPSession();
  // A phone with a notch and a home bar: env(safe-area-inset-*) as the browser reports it.
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 44, bottom: 34, left: 0, right: 0 } });
  await phone.goto(base + '?size=450x800', { waitUntil: 'load' });
  const screen = await waitFor((e) => e.event === 'screen', 30000, 0, log);
  assert.deepStrictEqual(screen.event.safe_area, [0, 34, GAME_W, GAME_H - 44 - 34]);
  await waitFor((e) => e.event === 'state' && e.state === 'Title', 30000, 0, log);
  await new Promise((r) => setTimeout(r, 500));
  await phone.screenshot({ path: path.join(web.shots, 'safe-area.png') });

  // Turned or resized, the page measures again.
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 0, bottom: 20, left: 0, right: 0 } });
  await phone.evaluate(() => window.dispatchEvent(new Event('resize')));
  const changed = await waitFor((e) => e.event === 'screen', 10000, screen.index + 1, log);
  assert.deepStrictEqual(changed.event.safe_area, [0, 20, GAME_W, GAME_H - 20]);
  await phone.close();
});
