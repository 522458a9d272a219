// Measures the browser build as a phone meets it, in headless chromium (Debian's), each run in a new
// browser (empty caches, a first visit), at 390×844 CSS pixels and a device pixel ratio of 3:
// - bytes over the wire to the title (what the network carried, compressed) and the time to the title,
//   unthrottled and on Chrome's "Slow 3G" profile (2 s latency, 50 kB/s each way);
// - CPU of the whole browser (every process of it, from /proc) over 10 s on the still title, against a
//   page with only a canvas of the same size cleared at every animation frame, in the same run;
// - frames per second while the bot plays a stage (default 12), unthrottled and with the CPU slowed
//   4× (the DevTools protocol's CPU throttling), and the rendering size the game settled on (the
//   frame rate counts the whole stage, the frames before the game lowered its resolution too);
// - how long the first save (a new game started from the address, during start-up) takes to reach
//   IndexedDB.
// Prints every run, then the medians each beside its target. Slow (minutes): a benchmark, not a test.
//   node tests/web/phone.js [--runs N] [--stage S] [--only title,slow3g,cpu,play,sync]
// (after bash scripts/web.sh --build-only; --only picks some of the measurements).
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../web/serve.js');

const option = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
};
const median = (xs) => {
  const s = xs.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  if (!s.length) return NaN;
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
let server;
const SLOW_3G = { offline: false, latency: 2000, downloadThroughput: 50000, uploadThroughput: 50000 };

function launch() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
}

// CPU seconds used so far by a process and all its descendants (Linux /proc).
function cpuSeconds(rootPid) {
  const parent = new Map(), ticks = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(name), Number(f[1]));
      ticks.set(Number(name), Number(f[11]) + Number(f[12]));
    } catch (e) { /* gone meanwhile */ }
  }
  let total = 0;
  for (const [pid, t] of ticks) {
    for (let p = pid; p; p = parent.get(p)) {
      if (p === rootPid) { total += t; break; }
    }
  }
  return total / 100;  // USER_HZ
}

async function phonePage(browser) {
  const page = await browser.newPage();
  await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 13) Mobile' });
  await page.evaluateOnNewDocument(() => {
    window.frameTimes = [];
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (f) => raf((t) => { window.frameTimes.push(t); f(t); });
  });
  const events = [];
  page.on('console', (m) => {
    const t = m.text();
    if (t.startsWith('{')) {
      try { events.push(JSON.parse(t)); } catch (e) { /* not an event line */ }
    }
  });
  const wait = async (match, ms) => {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      const e = events.find(match);
      if (e) return e;
      await sleep(20);
    }
    throw new Error('timed out waiting for ' + match);
  };
  return { page, events, wait };
}

// Page load to the title, and the bytes the network carried meanwhile.
async function toTitle(base, network) {
  const browser = await launch();
  try {
    const { page, wait } = await phonePage(browser);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    if (network) await cdp.send('Network.emulateNetworkConditions', network);
    // Every response body the server sends (the page's and its service worker's).
    let bytes = 0;
    const count = (req, res) => res.on('finish', () => { bytes += res.sentBytes || 0; });
    server.on('request', count);
    const started = Date.now();
    await page.goto(base, { timeout: 300000 });
    await wait((e) => e.event === 'state' && e.state === 'Title', 300000);
    const ms = Date.now() - started;
    server.off('request', count);
    return { ms, bytes };
  } finally {
    await browser.close();
  }
}

// CPU of the browser over `seconds` on the still title, and on a page with only a canvas cleared at
// every animation frame, in the same browser.
async function cpu(base, seconds) {
  const browser = await launch();
  try {
    const pid = browser.process().pid;
    const { page, wait } = await phonePage(browser);
    await page.goto(base);
    await wait((e) => e.event === 'state' && e.state === 'Title', 60000);
    await sleep(2000);  // the title's opening animations end
    let frames0 = await page.evaluate(() => window.frameTimes.length);
    let c0 = cpuSeconds(pid);
    await sleep(seconds * 1000);
    const game = { cores: (cpuSeconds(pid) - c0) / seconds,
      fps: ((await page.evaluate(() => window.frameTimes.length)) - frames0) / seconds };
    await page.close();

    const empty = await browser.newPage();
    await empty.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 13) Mobile' });
    await empty.setContent(`<body style="margin:0;background:#000"><canvas id="c" style="width:100vw;height:100vh;display:block"></canvas>
      <script>
        const c = document.getElementById('c');
        c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
        const gl = c.getContext('webgl');
        window.frames = 0;
        (function frame() { gl.clearColor(0.62, 0.85, 0.94, 1); gl.clear(gl.COLOR_BUFFER_BIT); ++window.frames; requestAnimationFrame(frame); })();
      </script></body>`);
    await sleep(2000);
    frames0 = await empty.evaluate(() => window.frames);
    c0 = cpuSeconds(pid);
    await sleep(seconds * 1000);
    const canvas = { cores: (cpuSeconds(pid) - c0) / seconds,
      fps: ((await empty.evaluate(() => window.frames)) - frames0) / seconds };
    return { game, canvas };
  } finally {
    await browser.close();
  }
}

// Frames per second while the bot plays `stage`, with the CPU slowed `rate` times.
async function play(base, stage, rate) {
  const browser = await launch();
  try {
    const { page, events, wait } = await phonePage(browser);
    const cdp = await page.createCDPSession();
    if (rate > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await page.goto(`${base}&args=${encodeURIComponent(`--autoplay --stage-number ${stage}`)}`);
    await wait((e) => e.event === 'state' && e.state === 'InGame', 120000);
    const from = await page.evaluate(() => window.frameTimes.length);
    const end = await wait((e) => e.event === 'state' && (e.state === 'Goal' || e.state === 'Fail'), 300000);
    const times = (await page.evaluate(() => window.frameTimes)).slice(from);
    const resolution = events.filter((e) => e.event === 'resolution').pop();
    // (An event's rate is that of its own step; the size is where the steps led.)
    return { fps: (times.length - 1) / ((times[times.length - 1] - times[0]) / 1000), state: end.state,
      size: resolution ? `${resolution.width}x${resolution.height}` : 'full' };
  } finally {
    await browser.close();
  }
}

// The first save's trip to IndexedDB (the game logs each copy's time with --verbose).
async function firstSync(base, stage) {
  const browser = await launch();
  try {
    const { page, wait } = await phonePage(browser);
    let synced = null;
    page.on('console', (m) => {
      const s = /synced to IndexedDB in ([\d.]+) ms/.exec(m.text());
      if (s && synced === null) synced = Number(s[1]);
    });
    await page.goto(`${base}&args=${encodeURIComponent(`--verbose --stage-number ${stage}`)}`);
    await wait((e) => e.event === 'save' && e.synced, 60000);
    return synced;
  } finally {
    await browser.close();
  }
}

// The same comparison per frame shown: where software WebGL cannot give the empty page its 60 frames
// a second, its CPU is that of fewer frames, and the plain ratio flatters it.
const perFrame = (c) => (c.game.cores / c.game.fps) / (c.canvas.cores / c.canvas.fps);

const only = process.argv.indexOf('--only') > 0 ? process.argv[process.argv.indexOf('--only') + 1].split(',') : null;
const want = (part) => !only || only.includes(part);

(async () => {
  const runs = option('--runs', 3), stage = option('--stage', 12);
  const site = process.env.STRETCHCAR_WEB_SITE || path.resolve(__dirname, '../../build-web/site');
  server = await new Promise((resolve) => { const s = serve(site, '127.0.0.1', 0, () => resolve(s)); });
  const base = `http://127.0.0.1:${server.address().port}/?size=390x844`;
  const all = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const r = {};
      const parts = [];
      if (want('title')) {
        r.fast = await toTitle(base, null);
        parts.push(`${r.fast.bytes} bytes over the wire; title ${r.fast.ms} ms`);
      }
      if (want('slow3g')) {
        r.slow = await toTitle(base, SLOW_3G);
        parts.push(`title on slow 3G ${r.slow.ms} ms`);
      }
      if (want('cpu')) {
        r.cpu = await cpu(base, 10);
        parts.push(`still title ${r.cpu.game.cores.toFixed(2)} cores at ${r.cpu.game.fps.toFixed(1)} fps, empty canvas page ` +
          `${r.cpu.canvas.cores.toFixed(2)} cores at ${r.cpu.canvas.fps.toFixed(1)} fps (${(r.cpu.game.cores / r.cpu.canvas.cores).toFixed(2)}×, ` +
          `${perFrame(r.cpu).toFixed(2)}× a frame)`);
      }
      if (want('play')) {
        r.play = await play(base, stage, 1);
        r.throttled = await play(base, stage, 4);
        parts.push(`stage ${stage} ${r.play.fps.toFixed(1)} fps (${r.play.state}, rendering size ${r.play.size}), ` +
          `4× throttled ${r.throttled.fps.toFixed(1)} fps (${r.throttled.state}, rendering size ${r.throttled.size})`);
      }
      if (want('sync')) {
        r.sync = await firstSync(base, stage);
        parts.push(`first save synced in ${r.sync} ms`);
      }
      all.push(r);
      console.log(`run ${i + 1}: ${parts.join('; ')}`);
    }
  } finally {
    server.close();
  }
  const m = (f) => median(all.map(f));
  // Each median beside its target.
  const rows = [];
  const row = (what, value, target, ok) => rows.push(`  ${what.padEnd(40)} ${String(value).padStart(12)}   target ${target}${ok ? '' : '   MISSED'}`);
  if (want('title')) {
    const bytes = m((r) => r.fast.bytes), ms = m((r) => r.fast.ms);
    row('bytes over the wire to the title', bytes, '<= 2000000', bytes <= 2000000);
    row('title, unthrottled (ms)', ms, '<= 1500', ms <= 1500);
  }
  if (want('slow3g')) {
    const ms = m((r) => r.slow.ms);
    row('title on slow 3G (ms)', ms, '<= 25000', ms <= 25000);
  }
  if (want('cpu')) {
    const ratio = m((r) => r.cpu.game.cores / r.cpu.canvas.cores);
    row(`still title CPU / empty canvas page (${m((r) => r.cpu.game.cores).toFixed(2)} vs ${m((r) => r.cpu.canvas.cores).toFixed(2)} cores)`,
      ratio.toFixed(2) + '×', '<= 1.20×', ratio <= 1.2);
    row(`  the same per frame (${m((r) => r.cpu.game.fps).toFixed(1)} vs ${m((r) => r.cpu.canvas.fps).toFixed(1)} fps)`,
      m((r) => perFrame(r.cpu)).toFixed(2) + '×', '(for reading the line above)', true);
  }
  if (want('play')) {
    const fps = m((r) => r.play.fps), slow = m((r) => r.throttled.fps);
    row(`stage ${stage} fps`, fps.toFixed(1), '>= 55', fps >= 55);
    row(`stage ${stage} fps, CPU 4× throttled`, slow.toFixed(1), '>= 40', slow >= 40);
  }
  if (want('sync')) {
    const ms = m((r) => r.sync);
    row('first save synced (ms)', ms.toFixed(1), '<= 50', ms <= 50);
  }
  console.log(`median of ${runs}:\n${rows.join('\n')}`);
})().catch((e) => { console.error(e); process.exit(1); });
