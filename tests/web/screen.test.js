// The web build on a phone's screen, in Debian's chromium (headless, puppeteer-core), without a size in
// the address, as a player opens it: a 390×844 phone at a device pixel ratio of 3 is filled whole (the
// game lays itself out for the tall shape at the screen's own pixels); the back gesture (history back)
// is the game's back key: in play it pauses, and the page is never left; a phone on its side shows the
// "turn your phone" screen over the paused game and the game comes back when it is upright; a tablet
// (wider than the game's 9:16) gets the 9:16 shape with bars at the sides.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const path = require('path');
const web = require('./browser');

const site = web.serveSite({ browser: true });

async function open(viewport, query) {
  const opened = await web.phonePage(site.browser, viewport);
  await opened.page.goto(site.base + query, { waitUntil: 'load' });
  return opened;
}

const canvasBox = web.canvasBox;
const turnShown = (page) => page.$eval('#turn', (t) => getComputedStyle(t).display !== 'none');

test('a phone is filled whole; back pauses without leaving; on its side it asks to be turned', async () => {
  const { page, log, waitFor } = await open({ width: 390, height: 844, deviceScaleFactor: 3 }, '?args=--autoplay');
  const inGame = await waitFor((e) => e.event === 'state' && e.state === 'InGame', 60000);
  assert.deepStrictEqual(await canvasBox(page), [0, 0, 390, 844]);
  const screen = log.filter((e) => e.event === 'screen').pop();
  assert.deepStrictEqual([screen.width, screen.height, screen.narrow], [1170, 2532, true]);
  await page.screenshot({ path: path.join(web.shots, 'phone-full.png') });

  // A touch arms the page's own history entry; back is then the game's back key.
  await page.touchscreen.tap(5, 420);
  await new Promise((r) => setTimeout(r, 200));
  const address = page.url();
  await page.goBack();
  const back = await waitFor((e) => e.event === 'back_key', 5000, inGame.index);
  const paused = await waitFor((e) => e.event === 'pause', 5000, back.index);
  assert.strictEqual(paused.event.paused, true);
  assert.strictEqual(page.url(), address);
  assert.ok(await page.evaluate(() => history.state && history.state.stretchcar), 'the entry for the next back was not put back');

  // On its side: the turn screen, over the game sent to the background; upright again: the game.
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const background = await waitFor((e) => e.event === 'background', 5000, paused.index);
  assert.ok(await turnShown(page));
  await page.screenshot({ path: path.join(web.shots, 'phone-turned.png') });
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await waitFor((e) => e.event === 'foreground', 5000, background.index);
  assert.ok(!(await turnShown(page)));
  await waitFor((e) => e.event === 'screen' && e.width === 1170 && e.height === 2532, 5000, background.index);
  assert.deepStrictEqual(await canvasBox(page), [0, 0, 390, 844]);
  await page.close();
});

test('a tablet gets the game\'s 9:16 shape between bars', async () => {
  const { page, waitFor } = await open({ width: 768, height: 1024, deviceScaleFactor: 1 }, '');
  await waitFor((e) => e.event === 'state' && e.state === 'Title', 60000);
  assert.deepStrictEqual(await canvasBox(page), [(768 - 576) / 2, 0, 576, 1024]);
  assert.ok(!(await turnShown(page)));
  await page.close();
});

test('the manifest names PNG icons of their sizes, any and maskable, and the page an apple-touch-icon', async () => {
  const get = async (name) => {
    const r = await fetch(site.base + name);
    assert.strictEqual(r.status, 200, name);
    return Buffer.from(await r.arrayBuffer());
  };
  const pngSize = (b) => (b.toString('latin1', 1, 4) === 'PNG' ? [b.readUInt32BE(16), b.readUInt32BE(20)] : null);
  const manifest = JSON.parse((await get('manifest.webmanifest')).toString());
  assert.strictEqual(manifest.display, 'fullscreen');
  const seen = new Set();
  for (const icon of manifest.icons.filter((i) => i.type === 'image/png')) {
    const [w, h] = icon.sizes.split('x').map(Number);
    assert.deepStrictEqual(pngSize(await get(icon.src)), [w, h], icon.src);
    for (const purpose of icon.purpose.split(' ')) seen.add(`${purpose} ${w}`);
  }
  for (const need of ['any 192', 'any 512', 'maskable 192', 'maskable 512']) assert.ok(seen.has(need), `no ${need} icon`);
  const html = (await get('')).toString();
  const touch = /<link rel="apple-touch-icon" href="([^"]+)"/.exec(html);
  assert.ok(touch, 'no apple-touch-icon');
  assert.deepStrictEqual(pngSize(await get(touch[1])), [180, 180]);
});

test('after one visit the game starts offline, from the service worker\'s copies', async () => {
  const { page, log, waitFor } = await open({ width: 390, height: 844, deviceScaleFactor: 1 }, '');
  await waitFor((e) => e.event === 'state' && e.state === 'Title', 60000);
  // The worker is registered once the game runs; its install takes every file.
  const kept = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 100; ++i) {
      for (const name of await caches.keys()) {
        if (await (await caches.open(name)).match('stretchcar.wasm')) return true;
      }
      await new Promise((r) => setTimeout(r, 100));
    }
    return false;
  });
  assert.ok(kept, 'the service worker kept no copy of the program');
  await page.setOfflineMode(true);
  const from = log.length;
  await page.reload({ waitUntil: 'load' });
  await waitFor((e) => e.event === 'state' && e.state === 'Title', 60000, from);
  await page.close();
});
