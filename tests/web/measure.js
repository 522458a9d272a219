// Measures the browser build in headless chromium: page load to the title, frames per second while
// the bot plays a stage (default 12, the busiest), and how long a save takes to reach IndexedDB.
//   node tests/web/measure.js [stage]      (after bash scripts/web.sh --build-only)
'use strict';
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../web/serve.js');

(async () => {
  const stage = Number(process.argv[2] || 12);
  const site = process.env.STRETCHCAR_WEB_SITE || path.resolve(__dirname, '../../build-web/site');
  const server = await new Promise((resolve) => { const s = serve(site, '127.0.0.1', 0, () => resolve(s)); });
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'] });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 450, height: 800, isMobile: true, hasTouch: true });
    const events = [], synced = [];
    page.on('console', (m) => {
      const t = m.text();
      if (t.startsWith('{')) events.push(JSON.parse(t));
      const s = /synced to IndexedDB in ([\d.]+) ms/.exec(t);
      if (s) synced.push(Number(s[1]));
    });
    const started = Date.now();
    const url = `http://127.0.0.1:${server.address().port}/?size=450x800&args=--verbose --autoplay --stage-number ${stage}`;
    await page.goto(url);
    const wait = async (match, ms) => {
      const end = Date.now() + ms;
      while (Date.now() < end) {
        const e = events.find(match);
        if (e) return e;
        await new Promise((r) => setTimeout(r, 20));
      }
      throw new Error('timed out');
    };
    await wait((e) => e.event === 'state' && e.state === 'Title', 30000);
    const toTitle = Date.now() - started;
    const inGame = await wait((e) => e.event === 'state' && e.state === 'InGame', 30000);
    const goal = await wait((e) => e.event === 'state' && (e.state === 'Goal'), 120000);
    await wait((e) => e.event === 'save' && e.synced, 30000).catch(() => null);
    const fps = (goal.frame - inGame.frame) / (goal.t - inGame.t);
    console.log(`page load to title: ${toTitle} ms`);
    console.log(`stage ${stage}: ${fps.toFixed(1)} frames per second over ${(goal.t - inGame.t).toFixed(1)} s of play`);
    console.log(`save to synced: ${synced.map((s) => s.toFixed(1)).join(', ')} ms`);
  } finally {
    await browser.close();
    server.close();
  }
})();
