// Figures of the web build in headless Chromium, each from one run: what a
// first visit transfers (compressed as the server sends it), the time from
// navigation to the first splash, the gaps between pictures in a running
// rally (median, 95th percentile) and the browser's processor time in a
// stopped and a running rally, as % of one core, with the load average, and
// beside them the same for a baseline page that only moves a square.
//   node bench/web_page.mjs [site folder] [seconds]
//
// The processor time is the user + system time of the browser's processes
// over the interval, from /proc, split by process: the page's renderer (its
// script, the module, the canvas and WebAudio's rendering), the GPU process
// (here without a GPU it composites and rasterises in software: on a real
// machine the graphics card does most of that), the audio service (the
// output device, mixing and resampling) and the browser process with the
// rest (it also serves the DevTools connection this benchmark drives). The
// page's own work is its main thread's (script, module, canvas calls): the
// renderer's other threads and the other processes are the browser's.
import { readFileSync, readdirSync } from 'node:fs';
import { loadavg } from 'node:os';
import { launch, openPage, serve } from '../tests/web/lib.mjs';

const site = process.argv[2];
const seconds = Number(process.argv[3] || 10);
const CLOCK_TICKS = 100; // USER_HZ of /proc/<pid>/stat

// The kind of a Chromium process from its command line (which its children
// rewrite into one string, arguments apart by spaces).
function kind(pid) {
  const line = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
  if (/--type=renderer\b/.test(line)) return 'renderer';
  if (/--type=gpu-process\b/.test(line)) return 'gpu';
  if (/AudioService/.test(line)) return 'audio';
  return 'browser';
}

// The processor time in ticks of the browser and every process below it,
// each with its kind, by process id.
function browserTicks(rootPid) {
  const children = new Map();
  const ticks = new Map();
  for (const entry of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const ppid = Number(fields[1]);
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // a process that ended meanwhile
    }
  }
  const found = new Map();
  const stack = [rootPid];
  while (stack.length) {
    const pid = stack.pop();
    try {
      found.set(pid, { kind: kind(pid), ticks: ticks.get(pid) || 0 });
    } catch {
      // ended meanwhile
    }
    stack.push(...(children.get(pid) || []));
  }
  return found;
}

// The ticks between two looks, by kind; a process that ended in between
// (a closed page's renderer) counts for nothing.
function ticksBetween(before, after) {
  const total = { renderer: 0, gpu: 0, audio: 0, browser: 0 };
  for (const [pid, p] of after) total[p.kind] += p.ticks - (before.get(pid)?.ticks || 0);
  return total;
}

// The page's own work: the time its main thread ran tasks (the script, the
// module, the canvas calls, style and layout) and of that the script's, in
// seconds, as the renderer counts them.
async function mainThread(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const get = (name) => metrics.find((m) => m.name === name)?.value || 0;
  return { task: get('TaskDuration'), script: get('ScriptDuration') };
}

// The browser's processor time over `s` seconds as % of one core, by kind,
// the page's main thread, and how many waits of the program ended meanwhile,
// per second.
async function cpuPercent(browser, page, cdp, s) {
  const pid = browser.process().pid;
  const t0 = browserTicks(pid);
  const m0 = await mainThread(cdp);
  const waits0 = await page.evaluate(() => window.velmora.waits);
  const w0 = performance.now();
  await page.evaluate((ms) => new Promise((r) => setTimeout(r, ms)), s * 1000);
  const ticks = ticksBetween(t0, browserTicks(pid));
  const m1 = await mainThread(cdp);
  const elapsed = (performance.now() - w0) / 1000;
  const waits = ((await page.evaluate(() => window.velmora.waits)) - waits0) / elapsed;
  const share = {};
  for (const k of Object.keys(ticks)) share[k] = (100 * ticks[k]) / CLOCK_TICKS / elapsed;
  const all = Object.values(share).reduce((a, b) => a + b, 0);
  const main = (100 * (m1.task - m0.task)) / elapsed;
  const script = (100 * (m1.script - m0.script)) / elapsed;
  return { all, share, main, script, waits };
}

function cpuLine(what, { all, share, main, script, waits }) {
  const parts = Object.entries(share).map(([k, v]) => `${k} ${v.toFixed(2)}`).join(', ');
  const load = loadavg()[0].toFixed(2);
  return `browser CPU, ${what}: ${all.toFixed(2)} % of one core (${parts}; the page's main thread ` +
    `${main.toFixed(2)}, its script ${script.toFixed(2)}; ${waits.toFixed(1)} waits/s; load average ${load})`;
}

const server = await serve(site);
const browser = await launch();
try {
  let transferred = 0;
  const page = await openPage(browser, server.url, {
    before: async (p) => {
      const cdp = await p.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
      cdp.on('Network.loadingFinished', (e) => (transferred += e.encodedDataLength));
    },
  });
  const firstSplash = await page.evaluate(() => window.velmora.firstFrameAt);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
  // Through the splashes and the menu to a stopped rally.
  const box = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return [b.left, b.top, b.width / 600];
  });
  const at = (x, y) => [box[0] + (x + 0.5) * box[2], box[1] + (y + 0.5) * box[2]];
  await page.waitForFunction(() => window.velmora.frames >= 1);
  for (let i = 0; i < 3; ++i) {
    await page.mouse.click(...at(250, 280));
    await page.evaluate(() => new Promise((r) => setTimeout(r, 300)));
  }
  await page.keyboard.press('Enter');
  // Past the sound of START and the page's 2 s of silence before it
  // suspends its sound output, as a rally stopped for a while is.
  await page.evaluate(() => new Promise((r) => setTimeout(r, 4000)));
  console.log(`transferred on a first visit: ${(transferred / 1024).toFixed(0)} KiB`);
  console.log(`first splash after navigation: ${firstSplash.toFixed(0)} ms`);
  console.log(cpuLine('stopped rally', await cpuPercent(browser, page, cdp, seconds)));
  await page.mouse.click(...at(170, 423));
  await page.evaluate(() => {
    window.gaps = [];
    let last = 0;
    window.velmora.onFrame = (t) => {
      if (last) window.gaps.push(t - last);
      last = t;
    };
  });
  // The mallet sways so that the rally keeps moving.
  const sway = setInterval(() => page.mouse.move(...at(120 + Math.random() * 100, 330 + Math.random() * 60)).catch(() => {}), 200);
  const running = await cpuPercent(browser, page, cdp, seconds);
  clearInterval(sway);
  const gaps = (await page.evaluate(() => window.gaps)).sort((a, b) => a - b);
  const q = (f) => gaps[Math.min(gaps.length - 1, Math.floor(f * gaps.length))];
  console.log(cpuLine('running rally', running));
  console.log(`frame gaps in a running rally: median ${q(0.5).toFixed(1)} ms, 95th percentile ${q(0.95).toFixed(1)} ms (${gaps.length} gaps)`);

  // The baseline, in the same run: a page as small as can be that shows as
  // many pictures, a 32 x 32 square moved on a canvas like the page's every
  // 21 ms. What the browser spends on it, it spends on any page that moves.
  const base = await browser.newPage();
  await base.setViewport({ width: 1024, height: 768 });
  await base.setContent(`<body style="margin:0;background:#111;display:flex;align-items:center;justify-content:center;height:100vh">
    <canvas id="c" width="600" height="440" style="image-rendering:pixelated"></canvas><script>
    window.velmora = { waits: 0 };
    const ctx = document.getElementById('c').getContext('2d', { alpha: false, desynchronized: true });
    const square = new ImageData(32, 32);
    (function tick() {
      const n = ++window.velmora.waits;
      square.data.fill(n & 255);
      ctx.putImageData(square, (n * 5) % 568, 200);
      setTimeout(tick, 21);
    })();
    </script></body>`);
  const baseCdp = await base.createCDPSession();
  await baseCdp.send('Performance.enable', { timeDomain: 'threadTicks' });
  await page.close();
  console.log(cpuLine('baseline, a square moved on a canvas every 21 ms', await cpuPercent(browser, base, baseCdp, seconds)));
} finally {
  await browser.close();
  server.stop();
}
