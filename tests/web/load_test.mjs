// The page's first visit and its second: on a slow line (1.6 Mbps, 150 ms
// round trips, from a host that compresses) the page shows its name and a
// rising figure from its first paint until its first picture, which needs
// none of the waves and few bytes; the whole first visit keeps the release
// for the next, which plays with no network, its help page too; a new
// release on the host never mixes its files with an open page's.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import {
  REFERENCES, SITE, SOURCE, answered, launch, locate, pointers, readPng, releaseFolder, serve, toMenu, untilScreen,
} from './lib.mjs';

// Goals of the first visit, compressed bytes on the wire.
const FIRST_PICTURE_BYTES = 300 * 1024;
const FIRST_VISIT_BYTES = 750 * 1024;
// In client pixels of the game's window.
const HELP_BUTTON = [520, 301];

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser?.close());

// A page in a browser context of its own (an empty cache, no service
// worker), at device scale 1, with what each paint shows recorded in
// window.shown until the first picture: [time, the loading state shown,
// its figure].
async function freshPage({ slow = false } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.setDefaultTimeout(180000);
  await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1 });
  page.logs = [];
  page.on('console', (m) => page.logs.push(m.text()));
  page.on('pageerror', (e) => page.logs.push(String(e)));
  if (slow) {
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8,
    });
  }
  await page.evaluateOnNewDocument(() => {
    window.shown = [];
    const look = () => {
      const loading = document.getElementById('loading');
      const visible = !!loading && loading.checkVisibility() && /Velmora/.test(loading.textContent);
      window.shown.push([performance.now(), visible, loading ? loading.querySelector('output').textContent : null]);
      if (!window.velmora || !window.velmora.frames) requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  page.context = context;
  return page;
}

const firstPicture = (page) =>
  page.waitForFunction(() => window.velmora && (window.velmora.frames > 0 || window.velmora.state === 'failed'));

// The bytes on the wire of the page and each file it fetched before its
// first picture (as the browser counts them, with their headers), and
// their addresses.
const beforeFirstPicture = (page) =>
  page.evaluate(() => {
    const at = window.velmora.firstFrameAt;
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')].filter(
      (e) => e.startTime < at);
    return { bytes: entries.reduce((n, e) => n + e.transferSize, 0), names: entries.map((e) => e.name) };
  });

const kb = (bytes) => `${Math.round(bytes / 1024)} KB`;

describe('the first visit', () => {
  it('shows the name and a rising figure until the first picture, which needs no wave', async (t) => {
    const server = await serve(undefined, { log: true });
    const page = await freshPage({ slow: true });
    try {
      await page.goto(server.url);
      await firstPicture(page);
      assert.equal(await page.evaluate(() => window.velmora.state), 'running', page.logs.join('\n'));
      const [shown, firstAt, hidden] = await page.evaluate(() => [
        window.shown, window.velmora.firstFrameAt, document.getElementById('loading').hidden]);
      // Every paint before the picture shows the loading state (never a
      // blank page), its figure never falls, and it shows on its way.
      const paints = shown.filter(([at]) => at < firstAt);
      assert.ok(paints.length >= 2, `${paints.length} paints before the first picture`);
      const blank = paints.filter(([, visible]) => !visible);
      assert.deepEqual(blank, [], 'a paint before the first picture without the name and the figure');
      const figures = paints.map(([, , f]) => Number.parseInt(f, 10));
      assert.ok(figures.every((f, i) => i === 0 || f >= figures[i - 1]), `the figure falls: ${figures}`);
      assert.ok(figures.some((f) => f > 0 && f < 100), `no figure on the way: ${figures}`);
      assert.equal(hidden, true, 'the loading state stays over the picture');

      const { bytes, names } = await beforeFirstPicture(page);
      assert.deepEqual(names.filter((n) => /\.flac$/.test(n)), [], 'a wave fetched before the first picture');
      assert.ok(bytes <= FIRST_PICTURE_BYTES, `${kb(bytes)} before the first picture`);
      t.diagnostic(`1.6 Mbps, 150 ms: first picture after ${Math.round(firstAt)} ms, ${kb(bytes)} before it`);

      // The rest of the visit: the waves, then the service worker keeping the release.
      await page.waitForFunction(async () => {
        const names = window.velmora.audio.names();
        return names.length > 0 && (await Promise.all(names.map((n) => window.velmora.audio.wave(n)))).every((w) => w);
      });
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      const whole = server.answers.reduce((n, a) => n + a.bytes, 0);
      assert.ok(whole <= FIRST_VISIT_BYTES, `${kb(whole)} in the whole first visit`);
      t.diagnostic(`the whole first visit: ${kb(whole)} in ${server.answers.length} answers`);
    } finally {
      await page.context.close();
      server.stop();
    }
  });

  it('shows the first picture on this machine, and can be installed', async (t) => {
    const server = await serve();
    const page = await freshPage();
    try {
      await page.goto(server.url);
      await firstPicture(page);
      t.diagnostic(`localhost: first picture after ${Math.round(await page.evaluate(() => window.velmora.firstFrameAt))} ms`);
      // The browser's own reading of the manifest: the page's root as the
      // app, shown without the browser's frame, with icons of their sizes.
      const cdp = await page.createCDPSession();
      const { errors, manifest } = await cdp.send('Page.getAppManifest');
      assert.deepEqual(errors, []);
      assert.equal(manifest.name, 'Velmora');
      assert.equal(manifest.startUrl, server.url);
      assert.equal(manifest.scope, server.url);
      assert.ok(['kFullscreen', 'kStandalone'].includes(manifest.display), manifest.display);
      assert.deepEqual(manifest.icons.map((i) => i.sizes).sort(), ['192x192', '512x512']);
      for (const icon of manifest.icons) {
        const base64 = await page.evaluate(async (u) => {
          const bytes = new Uint8Array(await (await fetch(u)).arrayBuffer());
          let text = '';
          for (const b of bytes) text += String.fromCharCode(b);
          return btoa(text);
        }, icon.url);
        const png = readPng(Buffer.from(base64, 'base64'));
        assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.url);
      }
    } finally {
      await page.context.close();
      server.stop();
    }
  });
});

describe('the second visit', () => {
  it('plays with no network: a match, its sound and the help page', async () => {
    const server = await serve();
    const page = await freshPage();
    let stopped = false;
    try {
      await page.goto(server.url);
      await firstPicture(page);
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      // No network: the host gone, and the page offline.
      server.stop();
      stopped = true;
      await page.setOfflineMode(true);
      await page.goto(server.url);
      await firstPicture(page);
      assert.equal(await page.evaluate(() => window.velmora.state), 'running', page.logs.join('\n'));
      assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'no service worker answered');

      await toMenu(page, pointers.mouse);
      await answered(page, () => page.keyboard.press('Enter'));
      const first = readPng(join(REFERENCES, 'first-match.png'));
      await untilScreen(page, 'the first frame of a match', (s) => locate(s, first));
      assert.ok(await page.evaluate(() => window.velmora.audio.wave('menu.flac').then((w) => w.length)), 'the tune was not kept');

      await pointers.mouse.tap(page, HELP_BUTTON);
      const opened = await page.context.waitForTarget((t) => t.url().endsWith('/Velmora.html'), { timeout: 60000 });
      const help = await opened.page();
      await help.waitForFunction(() => document.readyState === 'complete');
      assert.match(await help.title(), /Velmora/);
      assert.ok(await help.evaluate(() => document.body.textContent.includes('HELP') || document.links.length > 0));
      await help.close();
    } finally {
      await page.context.close();
      if (!stopped) server.stop();
    }
  });
});

describe('an update', () => {
  it("keeps an open page on its release's files, and the next visit on the new one's alone", async () => {
    // The host's folder, with one release, then another in its place.
    const folder = mkdtempSync(join(tmpdir(), 'velmora-update-'));
    const served = join(folder, 'site');
    cpSync(SITE, served, { recursive: true });
    const old = basename(releaseFolder(served));
    const server = await serve(served);
    const page = await freshPage();
    const release = (p) => p.evaluate(() => new URL('.', document.querySelector('script[type=module]').src).pathname.split('/').at(-2));
    const fetched = (p) => p.evaluate(() => performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname));
    try {
      await page.goto(server.url);
      await firstPicture(page);
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));

      // The new release replaces the old one on the host, as an upload does.
      execFileSync(process.execPath, [join(SOURCE, 'tools/web-release.mjs'), join(SITE, '../site-files'), served, '0.0.0-update']);
      const now = basename(releaseFolder(served));
      assert.notEqual(now, old);

      // The open page's next load is its own release's, and finds the new one.
      await page.reload();
      await firstPicture(page);
      assert.equal(await release(page), old);
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      await page.waitForFunction(async () => !!(await navigator.serviceWorker.getRegistration()).waiting);
      await toMenu(page, pointers.mouse);
      await answered(page, () => page.keyboard.press('Enter'));
      await pointers.mouse.tap(page, HELP_BUTTON);
      const opened = await page.context.waitForTarget((t) => t.url().endsWith('/Velmora.html'), { timeout: 60000 });
      assert.ok(opened.url().includes(`/${old}/`), opened.url());
      const help = await opened.page();
      await help.waitForFunction(() => document.readyState === 'complete');
      assert.match(await help.title(), /Velmora/, 'the old release\'s help page is gone');
      await help.close();
      const before = await fetched(page);
      assert.deepEqual(before.filter((p) => p.includes('/0.0.0-update-')), [], 'the old page fetched a file of the new release');
      await page.close();

      // With no page of the old release open, the next visit is the new one's, whole.
      let next;
      for (let i = 0; i < 20 && (!next || (await release(next)) !== now); ++i) {
        if (next) await next.close();
        next = await page.context.newPage();
        await next.goto(server.url);
        await firstPicture(next);
      }
      assert.equal(await release(next), now);
      const files = (await fetched(next)).filter((p) => p !== '/sw.js');
      assert.deepEqual(files.filter((p) => !p.startsWith(`/${now}/`)), [], 'the new page fetched a file of another release');
      assert.deepEqual(await next.evaluate(() => caches.keys()), [`velmora-${now}`]);
    } finally {
      await page.context.close();
      server.stop();
      rmSync(folder, { recursive: true, force: true });
    }
  });
});
