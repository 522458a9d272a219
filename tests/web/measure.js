// Measures the browser build in headless chromium, each run in a new browser (empty caches and an empty
// IndexedDB, as a first visit): page load to the title (and how much of it is the program and assets
// arriving and compiling, up to the runtime being ready), frames per second while the bot plays a stage
// (default 12, the busiest) counted from the page's animation frames, the share of frames longer than
// 20 ms, and how long the saves take to reach IndexedDB. Prints every run and the medians.
//   node tests/web/measure.js [--runs N] [--stage S]      (after bash scripts/web.sh --build-only)
'use strict';
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../web/serve.js');

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
}

const median = (xs) => {
  const s = xs.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  if (!s.length) return NaN;
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function measureOnce(base, stage) {
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'] });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 450, height: 800, isMobile: true, hasTouch: true });
    // Every animation frame's time stamp, as the page sees them.
    await page.evaluateOnNewDocument(() => {
      window.frameTimes = [];
      const raf = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (f) => raf((t) => { window.frameTimes.push(t); f(t); });
    });
    const events = [], synced = [];
    page.on('console', (m) => {
      const t = m.text();
      if (t.startsWith('{')) {
        try { events.push(JSON.parse(t)); } catch (e) { /* not an event line */ }
      }
      const s = /synced to IndexedDB in ([\d.]+) ms/.exec(t);
      if (s) synced.push(Number(s[1]));
    });
    const wait = async (match, ms) => {
      const end = Date.now() + ms;
      while (Date.now() < end) {
        const e = events.find(match);
        if (e) return e;
        await new Promise((r) => setTimeout(r, 10));
      }
      throw new Error('timed out');
    };
    const started = Date.now();
    await page.goto(`${base}?size=450x800&args=--verbose --autoplay --stage-number ${stage}`);
    await wait((e) => e.event === 'state' && e.state === 'Title', 30000);
    const toTitle = Date.now() - started;
    const runtimeReady = await page.evaluate(() => window.stretchcarRuntimeReady);
    await wait((e) => e.event === 'state' && e.state === 'InGame', 30000);
    const from = await page.evaluate(() => window.frameTimes.length);
    await wait((e) => e.event === 'state' && e.state === 'Goal', 180000);
    const times = (await page.evaluate(() => window.frameTimes)).slice(from);
    await wait((e) => e.event === 'save' && e.synced, 30000).catch(() => null);
    const gaps = [];
    for (let i = 1; i < times.length; ++i) gaps.push(times[i] - times[i - 1]);
    const seconds = (times[times.length - 1] - times[0]) / 1000;
    return { toTitle, runtimeReady, fps: gaps.length / seconds, long: gaps.filter((g) => g > 20).length / gaps.length,
      seconds, synced };
  } finally {
    await browser.close();
  }
}

(async () => {
  const runs = option('--runs', 5), stage = option('--stage', 12);
  const site = process.env.STRETCHCAR_WEB_SITE || path.resolve(__dirname, '../../build-web/site');
  const server = await new Promise((resolve) => { const s = serve(site, '127.0.0.1', 0, () => resolve(s)); });
  const base = `http://127.0.0.1:${server.address().port}/`;
  const all = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const r = await measureOnce(base, stage);
      all.push(r);
      console.log(`run ${i + 1}: title ${r.toTitle} ms (runtime ready at ${Math.round(r.runtimeReady)} ms), ` +
        `stage ${stage} ${r.fps.toFixed(1)} fps over ${r.seconds.toFixed(1)} s, ${(100 * r.long).toFixed(1)}% frames > 20 ms, ` +
        `synced in ${r.synced.map((s) => s.toFixed(1)).join(', ')} ms`);
    }
  } finally {
    server.close();
  }
  console.log(`median of ${runs}: page load to title ${median(all.map((r) => r.toTitle))} ms ` +
    `(runtime ready ${Math.round(median(all.map((r) => r.runtimeReady)))} ms); ` +
    `stage ${stage} ${median(all.map((r) => r.fps)).toFixed(1)} fps, ${(100 * median(all.map((r) => r.long))).toFixed(1)}% frames > 20 ms; ` +
    `save to synced ${median(all.flatMap((r) => r.synced)).toFixed(1)} ms`);
})().catch((e) => { console.error(e); process.exit(1); });
