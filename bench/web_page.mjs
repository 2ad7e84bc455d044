// Figures of the web build in headless Chromium, each from one run: what a
// first visit transfers (compressed as the server sends it), the time from
// navigation to the first splash, the gaps between pictures in a running
// rally (median, 95th percentile) and the browser's processor time in a
// stopped and a running rally, as % of one core.
//   node bench/web_page.mjs [site folder] [seconds]
import { readFileSync, readdirSync } from 'node:fs';
import { launch, openPage, serve } from '../tests/web/lib.mjs';

const site = process.argv[2];
const seconds = Number(process.argv[3] || 10);
const CLOCK_TICKS = 100; // USER_HZ of /proc/<pid>/stat

// The processor time in ticks of the browser and every process below it.
function browserTicks(rootPid) {
  const children = new Map();
  const stats = new Map();
  for (const entry of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const ppid = Number(fields[1]);
      stats.set(Number(entry), Number(fields[11]) + Number(fields[12]));
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // a process that ended meanwhile
    }
  }
  let total = 0;
  const stack = [rootPid];
  while (stack.length) {
    const pid = stack.pop();
    total += stats.get(pid) || 0;
    stack.push(...(children.get(pid) || []));
  }
  return total;
}

async function cpuPercent(browser, page, s) {
  const pid = browser.process().pid;
  const t0 = browserTicks(pid);
  const w0 = performance.now();
  await page.evaluate((ms) => new Promise((r) => setTimeout(r, ms)), s * 1000);
  const ticks = browserTicks(pid) - t0;
  return (100 * ticks) / CLOCK_TICKS / ((performance.now() - w0) / 1000);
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
  await page.evaluate(() => new Promise((r) => setTimeout(r, 1000)));
  console.log(`transferred on a first visit: ${(transferred / 1024).toFixed(0)} KiB`);
  console.log(`first splash after navigation: ${firstSplash.toFixed(0)} ms`);
  console.log(`browser CPU, stopped rally: ${(await cpuPercent(browser, page, seconds)).toFixed(2)} % of one core`);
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
  const running = await cpuPercent(browser, page, seconds);
  clearInterval(sway);
  const gaps = (await page.evaluate(() => window.gaps)).sort((a, b) => a - b);
  const q = (f) => gaps[Math.min(gaps.length - 1, Math.floor(f * gaps.length))];
  console.log(`browser CPU, running rally: ${running.toFixed(2)} % of one core`);
  console.log(`frame gaps in a running rally: median ${q(0.5).toFixed(1)} ms, 95th percentile ${q(0.95).toFixed(1)} ms (${gaps.length} gaps)`);
} finally {
  await browser.close();
  server.stop();
}
