// The web build in Debian's headless Chromium: its pictures against the
// native test build's, rallies with the mouse and with touch, its sound
// tapped against the WAVE data, focus loss, HELP and a missing round file.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import {
  HEIGHT, WIDTH, canvasPixels, crop, differing, launch, locate, nextFrames, openPage, readBmp, readPng, serve, showsSprite,
} from './lib.mjs';

const SOURCE = new URL('../..', import.meta.url).pathname;
const REFERENCES = process.env.VELMORA_REFERENCES || join(SOURCE, 'build/native/bin');
const sprites = readBmp(join(SOURCE, 'res/pictures/sprites.bmp'));
const mainPicture = readBmp(join(SOURCE, 'res/pictures/main.bmp'));

const MALLET = crop(sprites, 32, 0, 31, 31);
const BANNER_WON = crop(sprites, 264, 256, 240, 64);
const BANNER_LOST = crop(sprites, 264, 192, 240, 64);
const START_LABEL = crop(mainPicture, 105, 411, 128, 24);
// Client pixels of the game's window and of the menu (which opens at the picture's top-left corner).
const START_BUTTON = [170, 423];
const HELP_BUTTON = [520, 301];
const MENU_START = [419, 195];
const MENU_EXIT = [419, 225];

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

// The same gestures by mouse or by finger.
const pointers = {
  mouse: {
    move: async (page, p) => page.mouse.move(...(await pagePoint(page, p))),
    tap: async (page, p) => {
      await page.mouse.move(...(await pagePoint(page, p)));
      await page.mouse.down();
      await page.mouse.up();
    },
  },
  // One finger stays down while it moves, as a player's does; a tap lifts it first.
  touch: {
    move: async (page, p) => {
      const [x, y] = await pagePoint(page, p);
      if (page.fingerDown) await page.touchscreen.touchMove(x, y);
      else await page.touchscreen.touchStart(x, y);
      page.fingerDown = true;
    },
    tap: async (page, p) => {
      if (page.fingerDown) await page.touchscreen.touchEnd();
      page.fingerDown = false;
      await page.touchscreen.tap(...(await pagePoint(page, p)));
    },
  },
};

// The menu's caption and the top of its opponents' box, in either language.
const MENU_TOPS = ['menu-ja.png', 'menu-en.png'].map((f) => {
  const menu = readPng(join(REFERENCES, f));
  return crop(menu, 0, 0, menu.width, 60);
});
const showsMenu = (s) => MENU_TOPS.some((top) => differing(s, top, 0, 0) === 0);

// Runs an action and waits for the program's answer: a wait of the program
// that ended after it, whose picture is then shown.
async function answered(page, action) {
  const before = await page.evaluate(() => window.velmora.waits);
  await action();
  await page.waitForFunction((n) => window.velmora.waits > n, {}, before + 1);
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
