// A stage's link in the browser: the page at …/#stage=CODE hands the code to the game, which keeps the
// stage among the player's own (IndexedDB) and plays it; a player taps start and draws, by touch, the
// solution the code carries (this test unpacks the code itself) where the game shows its drawing area,
// and clears it; the result's button goes back to My stages. The same link in a new browser on the same
// profile finds the stage still kept (no second copy). A damaged link opens My stages and plays nothing.
// Run with `node --test tests/web` after `bash scripts/web.sh --build-only`.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const web = require('./browser');

// The code of the shipped Stage01 (a seed of the code decoder's fuzz target).
const CODE = fs.readFileSync(path.join(web.root, 'fuzz/seeds/stage_code/Stage01.code'), 'utf8').trim();
const SIZE = { width: 360, height: 640 };
const site = web.serveSite();
const launch = (userDataDir) => web.launch({ userDataDir });
const phonePage = async (browser, log) => (await web.phonePage(browser, SIZE, log)).page;
const waitFor = web.waitFor;
const query = (args) => web.query(SIZE, args);

// The stage a share code of version 1 carries, unpacked as the game does (src/stage/StageCode.cpp):
// base64url, deflate against the frozen dictionary, then the field runs' bytes expanded.
function stageOfCode(code) {
  assert.strictEqual(code[0], '1');
  const literal = fs.readFileSync(path.join(web.root, 'src/stage/StageCodeDictionary.inc'), 'latin1');
  const bytes = [];
  for (const line of literal.split('\n')) {
    const m = /^"(.*)"$/.exec(line);
    if (!m) continue;
    const text = m[1];
    for (let i = 0; i < text.length;) {
      if (text[i] === '\\' && /[0-7]/.test(text[i + 1])) { bytes.push(parseInt(text.slice(i + 1, i + 4), 8)); i += 4; }
      else if (text[i] === '\\') { bytes.push(text.charCodeAt(i + 1)); i += 2; }
      else { bytes.push(text.charCodeAt(i)); i += 1; }
    }
  }
  const source = fs.readFileSync(path.join(web.root, 'src/stage/StageCode.cpp'), 'utf8');
  const tokens = [.../kTokens = \{([\s\S]*?)\};/.exec(source)[1].matchAll(/R"\((.*?)\)"/g)].map((t) => t[1]);
  const packed = Buffer.from(code.slice(1).replace(/-/g, '+').replace(/_/g, '/'), 'base64');
  const compact = zlib.inflateSync(packed, { dictionary: Buffer.from(bytes) });
  let text = '';
  for (const b of compact) text += b >= 1 && b <= tokens.length ? tokens[b - 1] : String.fromCharCode(b);
  return JSON.parse(Buffer.from(text, 'latin1').toString('utf8'));
}

// The slow areas' solution strokes (world units), in the order the car meets them.
function solutions(stage) {
  const found = [];
  const walk = (o, x) => {
    if (!o || typeof o !== 'object') return;
    const at = x + (Array.isArray(o.position) ? o.position[0] : 0);
    for (const c of o.components || []) if (c.type === 'SlowArea' && c.solutionStroke) found.push({ x: at, stroke: c.solutionStroke });
    for (const child of o.children || []) walk(child, at);
  };
  walk(stage, 0);
  return found.sort((a, b) => a.x - b.x).map((f) => f.stroke);
}

// Draws `shape` (world units) by touch with its box centred on the drawing area the game told
// (`area`: draw_area's x, y and unit), three points a frame as a quick finger.
async function drawStroke(page, area, shape) {
  const xs = shape.map((p) => p[0]), ys = shape.map((p) => p[1]);
  const cx = (Math.min(...xs) + Math.max(...xs)) / 2, cy = (Math.min(...ys) + Math.max(...ys)) / 2;
  const points = shape.map((p) => ({ x: area.x + (p[0] - cx) * area.unit, y: area.y + (p[1] - cy) * area.unit, id: 1 }));
  await web.touch(page, SIZE, 'touchStart', [points[0]]);
  for (let i = 1; i < points.length; ++i) {
    await web.touch(page, SIZE, 'touchMove', [points[i]]);
    if (i % 3 === 0) await web.frame();
  }
  await web.frame();
  await web.touch(page, SIZE, 'touchEnd', []);
}

test('a #stage= link keeps its stage and a player clears it by touch with the stored solution', async () => {
  const strokes = solutions(stageOfCode(CODE));
  assert.ok(strokes.length >= 1, 'the code carries no solution');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stretchcar-link-'));
  try {
    let browser = await launch(profile);
    try {
      const log = [];
      const page = await phonePage(browser, log);
      await page.goto(site.base + query('') + '#stage=' + CODE, { waitUntil: 'load' });
      const kept = await waitFor(log, (e) => e.event === 'stage_received', 60000);
      assert.match(kept.event.path, /Received 1\.json$/);
      await waitFor(log, (e) => e.event === 'test_play', 10000, kept.index);
      const title = await waitFor(log, (e) => e.event === 'state' && e.state === 'Title', 30000, kept.index);
      // TAP TO START, below the middle of the screen.
      await new Promise((r) => setTimeout(r, 500));
      await web.tap(page, SIZE, 180, 288);
      const inGame = await waitFor(log, (e) => e.event === 'state' && e.state === 'InGame', 10000, title.index);
      let from = inGame.index;
      for (const shape of strokes) {
        const area = await waitFor(log, (e) => e.event === 'draw_area', 60000, from);
        // The car takes a stroke once it is in the slow area and time has slowed: draw again until one
        // is taken.
        let stroke = null;
        for (let attempt = 0; attempt < 6 && !stroke; ++attempt) {
          await new Promise((r) => setTimeout(r, attempt === 0 ? 700 : 300));
          const before = log.length;
          await drawStroke(page, area.event, shape);
          try {
            stroke = await waitFor(log, (e) => e.event === 'stroke', 1500, before);
          } catch (e) { /* not taken yet */ }
        }
        assert.ok(stroke, 'no stroke was taken');
        assert.strictEqual(stroke.event.accepted, true, JSON.stringify(stroke.event));
        from = stroke.index;
      }
      const goal = await waitFor(log, (e) => (e.event === 'state' && e.state === 'Goal') || e.event === 'fail', 120000, from);
      await page.screenshot({ path: path.join(web.shots, 'stage-link.png') });
      assert.strictEqual(goal.event.event, 'state', `the link's stage was failed: ${JSON.stringify(goal.event)}`);
      assert.ok(!log.some((e) => e.event === 'fail'), 'the car failed on the way');
      // The result's button: back to My stages.
      await new Promise((r) => setTimeout(r, 2500));
      await page.screenshot({ path: path.join(web.shots, 'stage-link-result.png') });
      await web.tap(page, SIZE, 180, 177);  // NEXT, at the foot of the result card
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
