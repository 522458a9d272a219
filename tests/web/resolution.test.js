// The web build on a slow phone: when the game lowers its rendering resolution, the canvas's own pixels
// become the rendering size and the page stretches them over the same box, so the game draws straight
// into the canvas (no picture of the screen scaled into it every frame). Made slow by the page's own work
// in every animation frame (CPU throttling alone left a fast machine above the game's slow-device rate),
// in Debian's chromium (headless, puppeteer-core), on a 390×844 phone at a
// device pixel ratio of 3: after the drop the picture still fills the canvas in the same places (the HUD's
// panels where they were), and a touch still lands where it is shown (the pause button pauses).
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const path = require('path');
const web = require('./browser');

const site = web.serveSite({ browser: true });
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3 };

// The mean colour of a square of the canvas's picture as the page shows it, centred at CSS pixels (x, y).
const colourAt = (page, x, y) => page.evaluate((x, y) => {
  const c = document.getElementById('canvas');
  const b = c.getBoundingClientRect();
  const copy = document.createElement('canvas');
  copy.width = b.width;
  copy.height = b.height;
  const g = copy.getContext('2d');
  g.drawImage(c, 0, 0, b.width, b.height);
  const d = g.getImageData(x - 4, y - 4, 9, 9).data;
  const mean = [0, 0, 0];
  for (let i = 0; i < d.length; i += 4) for (let k = 0; k < 3; ++k) mean[k] += d[i + k] / (d.length / 4);
  return mean.map(Math.round);
}, x, y);

const near = (a, b) => a.every((v, k) => Math.abs(v - b[k]) <= 16);

test('a lowered resolution is the canvas\'s own size, drawn in the same places and touched where shown', async () => {
  const { page, log, waitFor } = await web.phonePage(site.browser, PHONE);
  await page.goto(site.base + '?args=' + encodeURIComponent('--autoplay --stage-number 12'), { waitUntil: 'load' });
  const inGame = await waitFor((e) => e.event === 'state' && e.state === 'InGame', 60000);
  assert.deepStrictEqual(await page.$eval('#canvas', (c) => [c.width, c.height]), [1170, 2532]);
  // Panels that stay put while the car drives: the stage number's (top left), the drawing area (bottom).
  const spots = [[25, 75], [40, 700], [350, 700]];
  const before = [];
  for (const [x, y] of spots) before.push(await colourAt(page, x, y));

  // A slow phone, whatever this machine's speed: every animation frame of the page also spends 30 ms of
  // the main thread (the game's own frames then come at about 25 a second), until the drop is seen.
  await page.evaluate(() => {
    window.slowPhone = true;
    const burn = () => {
      if (!window.slowPhone) return;
      const end = performance.now() + 30;
      while (performance.now() < end) { /* the slow phone's own work */ }
      requestAnimationFrame(burn);
    };
    requestAnimationFrame(burn);
  });
  const lowered = await waitFor((e) => e.event === 'resolution', 90000, inGame.index);
  await page.evaluate(() => { window.slowPhone = false; });
  const { width, height } = lowered.event;
  assert.ok(width < 1170 && height < 2532, `not lowered: ${width}x${height}`);
  await new Promise((r) => setTimeout(r, 500));
  // (A further step may have followed meanwhile: the last one is the size.)
  const last = log.filter((e) => e.event === 'resolution').pop();
  assert.deepStrictEqual(await page.$eval('#canvas', (c) => [c.width, c.height]), [last.width, last.height]);
  assert.deepStrictEqual(await web.canvasBox(page), [0, 0, 390, 844]);
  await page.screenshot({ path: path.join(web.shots, 'phone-lowered.png') });
  for (const [i, [x, y]] of spots.entries()) {
    const after = await colourAt(page, x, y);
    assert.ok(near(after, before[i]), `at ${x},${y}: ${after} after the drop, ${before[i]} before`);
  }

  // The pause button (top right, below the stage gauge), tapped where the page shows it (in the game's
  // full-size pixels, as the page's touches are).
  await web.tap(page, { width: 1170, height: 2532 }, 1023, 1998);
  const paused = await waitFor((e) => e.event === 'pause', 10000, lowered.index);
  assert.strictEqual(paused.event.paused, true);
  await page.close();
});
