// The web build in Debian's headless Chromium: its pictures against the
// native test build's, HELP and a missing round file.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import {
  HEIGHT, SITE, WIDTH, canvasPixels, crop, differing, launch, locate, nextFrames, openPage, readPng, serve,
} from './lib.mjs';

const SOURCE = new URL('../..', import.meta.url).pathname;
const REFERENCES = process.env.VELMORA_REFERENCES || join(SOURCE, 'build/native/bin');

// Client pixels of the game's window and of the menu (which opens at the picture's top-left corner).
const START_BUTTON = [170, 423];
const HELP_BUTTON = [520, 301];

const asPicture = (pixels) => ({ width: WIDTH, height: HEIGHT, pixels });

// Waits, picture by picture, until `test` holds for the canvas; fails after `limit` pictures.
async function untilScreen(page, what, test, limit = 2000) {
  for (let i = 0; i < limit; ++i) {
    const screen = asPicture(await canvasPixels(page));
    const result = test(screen);
    if (result) return result;
    await nextFrames(page);
  }
  assert.fail(`${what}: not shown within ${limit} pictures`);
}

// The page point over the centre of a client pixel, wherever the canvas is and at any scale.
async function pagePoint(page, [x, y]) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return [r.left + ((x + 0.5) * r.width) / WIDTH, r.top + ((y + 0.5) * r.height) / HEIGHT];
}

// The gestures of the mouse.
const pointers = {
  mouse: {
    move: async (page, p) => page.mouse.move(...(await pagePoint(page, p))),
    tap: async (page, p) => {
      await page.mouse.move(...(await pagePoint(page, p)));
      await page.mouse.down();
      await page.mouse.up();
    },
  },
};

// The menu's caption and the top of its opponents' box, in either language.
const MENU_TOPS = ['menu-ja.png', 'menu-en.png'].map((f) => {
  const menu = readPng(join(REFERENCES, f));
  return crop(menu, 0, 0, menu.width, 60);
});
const showsMenu = (s) => MENU_TOPS.some((top) => differing(s, top, 0, 0) === 0);

// Runs an action and waits for the program's answer: it has taken every
// event the action gave and begun to wait again, its picture shown. (A count
// of ended waits would not do: the answer may be a dialog that waits for
// input without end.)
async function answered(page, action) {
  await action();
  const posted = await page.evaluate(() => window.velmora.posted);
  await page.waitForFunction((n) => window.velmora.handled >= n, {}, posted);
}

// Skips the splashes with taps until the menu shows.
async function toMenu(page, pointer) {
  for (let i = 0; i < 100; ++i) {
    if (showsMenu(asPicture(await canvasPixels(page)))) return;
    // Below the menu, inside the splash: a tap that only a splash takes.
    await answered(page, () => pointer.tap(page, [250, 280]));
  }
  assert.fail('the menu did not show');
}

let server;
let browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

describe('pictures', () => {
  // The reference frames of the native test build, written by its own test.
  const cases = [
    { language: 'ja-JP', menu: 'menu-ja.png' },
    { language: 'en-GB', menu: 'menu-en.png' },
  ];
  for (const c of cases) {
    it(`the menu for ${c.language} and the first frame of a match equal the native frames`, async () => {
      const page = await openPage(browser, server.url, { language: c.language });
      try {
        const menu = readPng(join(REFERENCES, c.menu));
        await toMenu(page, pointers.mouse);
        const at = await untilScreen(page, c.menu, (s) => locate(s, menu));
        assert.deepEqual(at, { x: 0, y: 0 });
        assert.equal(await page.evaluate(() => window.velmora.missingTexts()), 0, 'texts missing from the atlas');

        // The screenshot of the page shows the canvas's pixels.
        const canvas = await canvasPixels(page);
        const box = await page.evaluate(() => {
          const b = document.getElementById('screen').getBoundingClientRect();
          return { x: b.left, y: b.top, width: b.width, height: b.height };
        });
        assert.deepEqual([box.width, box.height], [WIDTH, HEIGHT], 'scale 1 in a 1024 x 768 viewport');
        const shot = readPng(await page.screenshot({ clip: box }));
        assert.deepEqual(shot.pixels, canvas, 'the screenshot differs from the canvas');

        await answered(page, () => page.keyboard.press('Enter'));
        const first = readPng(join(REFERENCES, 'first-match.png'));
        await untilScreen(page, 'the first frame of a match', (s) => locate(s, first));
        const again = readPng(await page.screenshot({ clip: box }));
        assert.equal(again.pixels.filter((p, i) => p !== first.pixels[i]).length, 0, 'screenshot of the first frame');
      } finally {
        await page.close();
      }
    });
  }
});
describe('the page', () => {
  it('opens the help page in a new tab from HELP', async () => {
    const page = await openPage(browser, server.url);
    try {
      await toMenu(page, pointers.mouse);
      await answered(page, () => page.keyboard.press('Enter'));
      await pointers.mouse.tap(page, HELP_BUTTON);
      const opened = await browser.waitForTarget((t) => t.url().endsWith('/Velmora.html'), { timeout: 60000 });
      const help = await opened.page();
      await help.waitForFunction(() => document.readyState === 'complete');
      assert.match(await help.title(), /Velmora/);
      await help.close();
    } finally {
      await page.close();
    }
  });

  it('keeps running without a round file', async () => {
    const site = mkdtempSync(join(tmpdir(), 'velmora-site-'));
    cpSync(SITE, site, { recursive: true });
    rmSync(join(site, 'data1.dat'));
    const lacking = await serve(site);
    const page = await openPage(browser, lacking.url);
    try {
      await toMenu(page, pointers.mouse);
      await answered(page, () => page.keyboard.press('Enter'));
      await pointers.mouse.tap(page, START_BUTTON);
      await nextFrames(page, 20);
      assert.equal(await page.evaluate(() => window.velmora.state), 'running');
      await answered(page, () => page.keyboard.press('Escape'));
      await toMenu(page, pointers.mouse);
    } finally {
      await page.close();
      lacking.stop();
      rmSync(site, { recursive: true, force: true });
    }
  });
});
