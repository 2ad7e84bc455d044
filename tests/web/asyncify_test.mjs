// The page where the browser cannot suspend WebAssembly (no JSPI): it takes
// the module built with Asyncify, fetched only there, and plays the same
// game. Debian's headless Chromium has JSPI and no switch turns it off, so a
// browser without it is the page with WebAssembly.Suspending and
// WebAssembly.promising taken away before its script runs; ?asyncify in the
// address forces the fallback. Chromium without WebAssembly at all is a real
// switch (--js-flags=--jitless).
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import puppeteer from 'puppeteer-core';
import {
  BROWSERS, REFERENCES, START_BUTTON, answered, canvasPixels, locate, openPage, pointers, readPng, servedToBrowser,
  showsMenu, showsSprite, spriteFrames, toMenu, untilScreen,
} from './lib.mjs';

const FRAMES = spriteFrames();
const MALLET = FRAMES[2];
const PAUSE_LABEL = FRAMES[11];
// A place of the player's half away from the puck at its serve, which the
// mallet reaches from where it starts (see play_test.mjs).
const PLACE = [142, 380];
const FALLBACK_FILES = ['velmora-asyncify.wasm', 'asyncify.js'];

const session = servedToBrowser();

// A browser without JSPI, as far as the page can tell.
const withoutJspi = (page) => page.evaluateOnNewDocument(() => {
  delete WebAssembly.Suspending;
  delete WebAssembly.promising;
});

// The page opened with what it fetched, by file name.
async function openWatched(url, options = {}) {
  const fetched = [];
  const page = await openPage(session.browser, url, {
    ...options,
    before: async (p) => {
      p.on('request', (r) => fetched.push(new URL(r.url()).pathname.split('/').pop()));
      if (options.before) await options.before(p);
    },
  });
  page.fetched = fetched;
  return page;
}

// What the canvas shows and what the program's windows make now, compared
// by the program's own export: 0 when the canvas is up to date.
const unshown = (page) => page.evaluate(() => {
  const c = document.getElementById('screen');
  const shown = new Uint32Array(c.getContext('2d').getImageData(0, 0, c.width, c.height).data.buffer);
  const picture = window.velmora.picture();
  let n = 0;
  for (let i = 0; i < picture.length; ++i) {
    const p = shown[i];
    if ((((p & 0xff) << 16) | (p & 0xff00) | ((p >> 16) & 0xff)) !== picture[i]) ++n;
  }
  return n;
});

describe('the way the waits suspend', () => {
  const cases = [
    { what: 'JSPI where the browser has it, without fetching the fallback', query: '', kind: 'jspi' },
    { what: 'the fallback where the browser has no JSPI', query: '', before: withoutJspi, kind: 'asyncify' },
    { what: 'the fallback when the address asks for it', query: '?asyncify', kind: 'asyncify' },
  ];
  for (const c of cases) {
    it(c.what, async () => {
      const page = await openWatched(session.server.url + c.query, { before: c.before });
      try {
        assert.equal(await page.evaluate(() => window.velmora.state), 'running', page.logs.join('\n'));
        assert.equal(await page.evaluate(() => window.velmora.suspension.kind), c.kind);
        const fallback = FALLBACK_FILES.filter((f) => page.fetched.includes(f));
        assert.deepEqual(fallback, c.kind === 'asyncify' ? FALLBACK_FILES : []);
        assert.equal(page.fetched.includes('velmora.wasm'), c.kind === 'jspi', 'the other module was fetched');
      } finally {
        await page.close();
      }
    });
  }

  it('says so where the browser cannot run WebAssembly at all', async () => {
    const chromium = BROWSERS.chromium;
    const browser = await puppeteer.launch({ ...chromium, args: [...chromium.args, '--js-flags=--jitless'], timeout: 180000 });
    try {
      const page = await openPage(browser, session.server.url);
      assert.equal(await page.evaluate(() => typeof WebAssembly), 'undefined', 'the switch left WebAssembly in');
      assert.equal(await page.evaluate(() => window.velmora.state), 'failed');
      assert.match(await page.$eval('#message', (m) => (m.hidden ? '' : m.textContent)), /cannot run WebAssembly/);
    } finally {
      await browser.close();
    }
  });
});

describe('a match with the fallback', () => {
  it('shows the native frames, starts, follows the pointer and opens and closes the menu', async () => {
    const page = await openPage(session.browser, `${session.server.url}?asyncify`, { language: 'en-GB' });
    const pointer = pointers.mouse;
    try {
      assert.equal(await page.evaluate(() => window.velmora.suspension.kind), 'asyncify');
      const menu = readPng(join(REFERENCES, 'menu-en.png'));
      await toMenu(page, pointer);
      assert.deepEqual(await untilScreen(page, 'the menu', (s) => locate(s, menu)), { x: 0, y: 0 });
      assert.equal(await page.evaluate(() => window.velmora.missingTexts()), 0, 'texts missing from the atlas');

      await answered(page, () => page.keyboard.press('Enter'));
      const first = readPng(join(REFERENCES, 'first-match.png'));
      const screen = await untilScreen(page, 'the first frame of a match', (s) => locate(s, first) && s);
      assert.equal(screen.pixels.filter((p, i) => p !== first.pixels[i]).length, 0, 'the first frame');

      await answered(page, () => pointer.tap(page, START_BUTTON));
      await untilScreen(page, 'the running rally', (s) => showsSprite(s, PAUSE_LABEL, 105, 411), 100);
      await pointer.move(page, PLACE);
      await untilScreen(page, 'the mallet at the pointer', (s) => showsSprite(s, MALLET, PLACE[0] - 16, PLACE[1] - 16), 100);

      // The menu is a modal dialog over the main loop, the deepest stack the
      // program unwinds; the page's export may run while it waits there.
      await answered(page, () => page.keyboard.press('Escape'));
      await untilScreen(page, 'the menu over the match', showsMenu, 100);
      assert.equal(await unshown(page), 0, 'pixels the canvas does not show in the menu');
      await answered(page, () => page.keyboard.press('Enter'));
      await untilScreen(page, 'the match again', (s) => !showsMenu(s) && locate(s, first), 100);
      await answered(page, () => pointer.tap(page, START_BUTTON));
      await untilScreen(page, 'the running rally again', (s) => showsSprite(s, PAUSE_LABEL, 105, 411), 100);
      await pointer.move(page, PLACE);
      await untilScreen(page, 'the mallet at the pointer again', (s) => showsSprite(s, MALLET, PLACE[0] - 16, PLACE[1] - 16), 100);

      const { room, deepest } = await page.evaluate(() => window.velmora.suspension);
      assert.ok(deepest > 0 && deepest * 4 <= room, `the deepest wait took ${deepest} of the ${room} bytes kept for it`);
      assert.equal(await page.evaluate(() => window.velmora.state), 'running');
      assert.deepEqual(page.logs.filter((l) => /error/i.test(l)), []);
    } finally {
      await page.close();
    }
  });
});
