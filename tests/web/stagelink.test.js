// A stage's link in the browser: the page at …/#stage=CODE hands the code to the game, which keeps the
// stage among the player's own (IndexedDB) and plays it; the bot clears it with the solution the code
// carries. A reload without the link finds the stage still kept (My stages lists it). A damaged link
// opens My stages and plays nothing.
// Run with `node --test tests/web` after `bash scripts/web.sh --build-only`.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const web = require('./browser');

// The code of the shipped Stage01 (a seed of the code decoder's fuzz target).
const CODE = fs.readFileSync(path.join(web.root, 'fuzz/seeds/stage_code/Stage01.code'), 'utf8').trim();
const SIZE = { width: 360, height: 640 };
const site = web.serveSite();
const launch = (userDataDir) => web.launch({ userDataDir });
const phonePage = async (browser, log) => (await web.phonePage(browser, SIZE, log)).page;
const waitFor = web.waitFor;
const query = (args) => web.query(SIZE, args);

test('a #stage= link keeps its stage and the bot clears it with the stored solution', async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stretchcar-link-'));
  try {
    let browser = await launch(profile);
    try {
      const log = [];
      const page = await phonePage(browser, log);
      await page.goto(site.base + query('--autoplay') + '#stage=' + CODE, { waitUntil: 'load' });
      const kept = await waitFor(log, (e) => e.event === 'stage_received', 60000);
      assert.match(kept.event.path, /Received 1\.json$/);
      await waitFor(log, (e) => e.event === 'test_play', 10000, kept.index);
      const goal = await waitFor(log, (e) => (e.event === 'state' && e.state === 'Goal') || e.event === 'fail', 120000, kept.index);
      await page.screenshot({ path: path.join(web.shots, 'stage-link.png') });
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
      await page.goto(site.base + query('') + '#stage=' + CODE, { waitUntil: 'load' });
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
    await page.goto(site.base + query('') + '#stage=' + CODE.slice(0, 60), { waitUntil: 'load' });
    await waitFor(log, (e) => e.event === 'scene_loaded' && e.scene === 'MyStages', 60000);
    await page.screenshot({ path: path.join(web.shots, 'stage-link-damaged.png') });
    assert.ok(!log.some((e) => e.event === 'test_play' || e.event === 'stage_received'));
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
