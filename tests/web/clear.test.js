// The browser build on a slow, busy phone, and a player who leaves on the result card. Each test has a
// browser of its own (Debian's chromium, headless, driven by puppeteer-core) and the page served on the
// loopback address:
// - the game's bot (--autoplay) plays stage 2 with the CPU slowed six times (the DevTools protocol's
//   CPU throttling) and a page whose animation frames are skipped irregularly (two to four frames at a
//   time, so frames last 50 to 83 ms, about 16 fps, and change length all the time): the stroke that
//   clears stage 2 at 60 fps clears it there too, with no failure on the way;
// - the bot clears stage 1, the browser is killed (SIGKILL, no page hide, no unload) while the result
//   card ("STAGE 1 CLEAR!") is up, and a new browser on the same profile finds stage 2 in the save.
// Run with `node --test tests/web` after `bash scripts/web.sh --build-only`.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const web = require('./browser');

const SIZE = { width: 360, height: 640 };
const site = web.serveSite();
const launch = (userDataDir) => web.launch({ userDataDir });
const phonePage = async (browser, log) => (await web.phonePage(browser, SIZE, log)).page;
const waitFor = web.waitFor;
const query = (args) => web.query(SIZE, args);

test('the bot clears stage 2 on a CPU slowed six times, with animation frames skipped', async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stretchcar-slow-'));
  const browser = await launch(profile);
  try {
    const log = [];
    const page = await phonePage(browser, log);
    // Every animation frame the game asks for skips two to four of the browser's frames, in a pattern
    // that never settles: frame lengths jump between about 50, 67 and 83 ms.
    await page.evaluateOnNewDocument(() => {
      const raf = window.requestAnimationFrame.bind(window);
      const pattern = [2, 3, 2, 4, 3, 2, 3, 3];
      let n = 0;
      window.stretchcarFrames = [];
      window.requestAnimationFrame = (f) => {
        let skip = pattern[n++ % pattern.length];
        const run = (t) => {
          if (skip-- > 0) return raf(run);
          window.stretchcarFrames.push(t);
          return f(t);
        };
        return raf(run);
      };
    });
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 6 });
    await page.goto(site.base + query('--autoplay --stage-number 2'), { waitUntil: 'load' });
    const inGame = await waitFor(log, (e) => e.event === 'state' && e.state === 'InGame', 120000);
    const from = await page.evaluate(() => window.stretchcarFrames.length);
    const end = await waitFor(log, (e) => (e.event === 'state' && e.state === 'Goal') || e.event === 'fail', 240000, inGame.index);
    const times = (await page.evaluate(() => window.stretchcarFrames)).slice(from);
    const fps = (times.length - 1) / ((times[times.length - 1] - times[0]) / 1000);
    console.log(`# stage 2 under 6x CPU throttling with skipped frames: ${fps.toFixed(1)} fps`);
    await page.screenshot({ path: path.join(web.shots, 'slow-stage2.png') });
    assert.strictEqual(end.event.event, 'state', `the bot failed stage 2 at ${fps.toFixed(1)} fps: ${JSON.stringify(end.event)}`);
    assert.ok(fps < 25, `the page was not slowed (${fps.toFixed(1)} fps)`);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

test('a browser killed on the result card keeps the clear', async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stretchcar-kill-'));
  try {
    let browser = await launch(profile);
    const log = [];
    let page = await phonePage(browser, log);
    await page.goto(site.base + query('--autoplay'), { waitUntil: 'load' });
    const loaded = await waitFor(log, (e) => e.event === 'gameDataLoaded', 60000);
    assert.strictEqual(loaded.event.stage, 1, 'the test needs a new save');
    const goal = await waitFor(log, (e) => e.event === 'state' && e.state === 'Goal', 120000, loaded.index);
    // The result card opens; the bot waits 90 frames before it presses NEXT, and the browser dies first.
    await new Promise((r) => setTimeout(r, 700));
    await page.screenshot({ path: path.join(web.shots, 'result-card.png') });
    const savedBefore = log.slice(goal.index).filter((e) => e.event === 'save');
    assert.ok(!log.slice(goal.index).some((e) => e.event === 'scene_loaded'), 'the bot moved on before the kill');
    browser.process().kill('SIGKILL');
    await new Promise((resolve) => browser.process().once('exit', resolve));
    browser.disconnect();

    browser = await launch(profile);
    try {
      const again = [];
      page = await phonePage(browser, again);
      await page.goto(site.base + query(''), { waitUntil: 'load' });
      const reloaded = await waitFor(again, (e) => e.event === 'gameDataLoaded', 60000);
      assert.strictEqual(reloaded.event.stage, 2,
        `the clear was lost (saves seen on the result card before the kill: ${JSON.stringify(savedBefore)})`);
      assert.notStrictEqual(reloaded.event.source, 'new');
    } finally {
      await browser.close();
    }
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
