// Sharing in a browser that cannot share files (no Web Share API here: it is taken away before the
// page loads): a long press of the HUD's pause button on a phone takes the screenshot and the picture
// is downloaded as a PNG instead of the share sheet (a "share" event with `via` "download"); the long
// press does not pause, a tap afterwards does.
// Run with `node --test tests/web` after `bash scripts/web.sh --build-only`.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const path = require('path');
const web = require('./browser');

const site = web.serveSite({ browser: true });

test('a long press of pause downloads the screenshot where files cannot be shared', async () => {
  const { page, log, waitFor } = await web.phonePage(site.browser, { width: 390, height: 844, deviceScaleFactor: 3 });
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
  await page.goto(site.base + '?args=--autoplay', { waitUntil: 'load' });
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
  await page.screenshot({ path: path.join(web.shots, 'share-paused.png') });
  await page.close();
});
