// SHARE of a kept stage on My stages in the browser: the phone's share sheet (the Web Share API) gets a
// link to the page ending in "#stage=" and the stage's code; a browser without a share sheet copies that
// link to the clipboard instead. Both are stood in for before the page loads, to see what the game hands
// them. The stage comes from a link; its play's BACK opens My stages, and the test taps SHARE only once
// the game says the list is shown (the my_stages event) and the page has drawn it.
// Run with `node --test tests/web` after `bash scripts/web.sh --build-only`.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const web = require('./browser');

const CODE = fs.readFileSync(path.join(web.root, 'fuzz/seeds/stage_code/Stage01.code'), 'utf8').trim();
const SIZE = { width: 360, height: 640 };
// Game pixels of a 360 × 640 screen, y up (the canvas of 750 × 1334 units is drawn at 0.48 a unit).
const BACK = { x: 322, y: 438 };          // the play's BACK button, under the HUD's pause button
const ROW1_SHARE = { x: 270, y: 508 };    // SHARE on the list's first row
const site = web.serveSite();

const nextFrames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

test('SHARE on My stages hands the #stage= link to the share sheet, or to the clipboard without one', async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stretchcar-share-'));
  const browser = await web.launch({ userDataDir: profile });
  try {
    const { page, log, waitFor } = await web.phonePage(browser, SIZE);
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
    await page.goto(site.base + web.query(SIZE) + '#stage=' + CODE, { waitUntil: 'load' });
    const kept = await waitFor((e) => e.event === 'stage_received', 60000);
    const title = await waitFor((e) => e.event === 'state' && e.state === 'Title', 30000, kept.index);
    await nextFrames(page);
    await web.tap(page, SIZE, BACK.x, BACK.y);
    const listed = await waitFor((e) => e.event === 'my_stages', 30000, title.index);
    assert.strictEqual(listed.event.count, 1, JSON.stringify(listed.event));
    await nextFrames(page);

    // SHARE on the row of the kept stage.
    await web.tap(page, SIZE, ROW1_SHARE.x, ROW1_SHARE.y);
    const viaSheet = await waitFor((e) => e.event === 'stage_shared', 10000, listed.index);
    assert.deepStrictEqual([viaSheet.event.result, viaSheet.event.via], ['shared', 'share']);
    const shared = await page.evaluate(() => window.shared);
    assert.strictEqual(shared.length, 1);
    const link = shared[0].url;
    assert.ok(link.startsWith(site.base + '#stage='), link);
    assert.strictEqual(link.slice(link.indexOf('#stage=') + 7).length, viaSheet.event.length);
    assert.match(link, /#stage=[A-Za-z0-9_-]+$/);

    // No share sheet: the same link goes to the clipboard.
    await page.evaluate(() => { window.noShareSheet = true; });
    await web.tap(page, SIZE, ROW1_SHARE.x, ROW1_SHARE.y);
    const viaClipboard = await waitFor((e) => e.event === 'stage_shared', 10000, viaSheet.index + 1);
    assert.deepStrictEqual([viaClipboard.event.result, viaClipboard.event.via], ['copied', 'clipboard']);
    assert.deepStrictEqual(await page.evaluate(() => window.copied), [link]);
    assert.strictEqual((await page.evaluate(() => window.shared)).length, 1);
    await page.screenshot({ path: path.join(web.shots, 'stage-share-list.png') });
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
