// The page's fallback without JSPI (the module built with Asyncify) beside
// the page with JSPI, in one run of headless Chromium: the gaps between
// pictures in a running rally (median, 95th percentile) and, a picture, the
// processor time of the page's main thread's tasks and of that the script's
// (the module and the page's own script), as the renderer counts them, each
// page alone in the browser, one after the other, twice.
//   node bench/web_fallback.mjs [site folder] [seconds]
import { loadavg } from 'node:os';
import { START_BUTTON, answered, frameGaps, launch, openPage, pointers, serve, toMenu } from '../tests/web/lib.mjs';

const args = process.argv.slice(2);
const site = args[0];
const seconds = Number(args[1] || 10);
const ROUNDS = 2;

// The renderer's count of its main thread's task time and script time, in ms.
async function mainThread(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const get = (name) => 1000 * (metrics.find((m) => m.name === name)?.value || 0);
  return { task: get('TaskDuration'), script: get('ScriptDuration') };
}

async function rally(browser, url) {
  const page = await openPage(browser, url);
  try {
    const kind = await page.evaluate(() => window.velmora.suspension.kind);
    await toMenu(page, pointers.mouse);
    await answered(page, () => page.keyboard.press('Enter'));
    await answered(page, () => pointers.mouse.tap(page, START_BUTTON));
    const takenGaps = await frameGaps(page);
    // The mallet sways so that the rally keeps moving.
    const sway = setInterval(() => pointers.mouse.move(page, [120 + Math.random() * 100, 330 + Math.random() * 60]).catch(() => {}), 200);
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
    const frames0 = await page.evaluate(() => window.velmora.frames);
    const main0 = await mainThread(cdp);
    await page.evaluate((ms) => new Promise((r) => setTimeout(r, ms)), seconds * 1000);
    clearInterval(sway);
    const { gaps, median, p95 } = await takenGaps();
    const main1 = await mainThread(cdp);
    const frames = (await page.evaluate(() => window.velmora.frames)) - frames0;
    const each = (ms) => ms / Math.max(frames, 1);
    return { kind, median, p95, count: gaps.length, task: each(main1.task - main0.task), script: each(main1.script - main0.script) };
  } finally {
    await page.close();
  }
}

const server = await serve(site);
const browser = await launch();
try {
  for (let round = 0; round < ROUNDS; ++round)
    for (const query of ['', '?asyncify']) {
      const r = await rally(browser, server.url + query);
      console.log(`frame gaps in a running rally, ${r.kind}: median ${r.median.toFixed(1)} ms, ` +
        `95th percentile ${r.p95.toFixed(1)} ms (${r.count} gaps); a picture the main thread's tasks ` +
        `${r.task.toFixed(3)} ms, of that script ${r.script.toFixed(3)} ms ` +
        `(load average ${loadavg()[0].toFixed(2)})`);
    }
} finally {
  await browser.close();
  server.stop();
}
