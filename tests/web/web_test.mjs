// The web build in Debian's headless Chromium: its pictures against the
// native test build's, HELP and a missing round file.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import puppeteer from 'puppeteer-core';
import {
  BROWSERS, HEIGHT, REFERENCES, SITE, START_BUTTON, WIDTH, answered, canvasBox, canvasPixels, locate, nextFrames,
  openPage, pointers, readPng, releaseFolder, serve, servedToBrowser, toMenu, untilScreen,
} from './lib.mjs';

const HELP_BUTTON = [520, 301];

const session = servedToBrowser();

// From the splashes through the menu to a match, its rally stopped.
async function toMatch(page) {
  await toMenu(page, pointers.mouse);
  await answered(page, () => page.keyboard.press('Enter'));
}

describe('pictures', () => {
  // The reference frames of the native test build, written by its own test.
  const cases = [
    { language: 'ja-JP', menu: 'menu-ja.png' },
    { language: 'en-GB', menu: 'menu-en.png' },
  ];
  for (const c of cases) {
    it(`the menu for ${c.language} and the first frame of a match equal the native frames`, async () => {
      const page = await openPage(session.browser, session.server.url, { language: c.language });
      try {
        const menu = readPng(join(REFERENCES, c.menu));
        await toMenu(page, pointers.mouse);
        const at = await untilScreen(page, c.menu, (s) => locate(s, menu));
        assert.deepEqual(at, { x: 0, y: 0 });
        assert.equal(await page.evaluate(() => window.velmora.missingTexts()), 0, 'texts missing from the atlas');

        // The screenshot of the page shows the canvas's pixels.
        const canvas = await canvasPixels(page);
        const box = await canvasBox(page);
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

describe('the canvas', () => {
  it("shows the program's picture whenever it waits in a running rally", async () => {
    const page = await openPage(session.browser, session.server.url);
    try {
      await toMatch(page);
      await answered(page, () => pointers.mouse.tap(page, START_BUTTON));
      // The mallet goes round the player's half, so that it and the puck move.
      const path = [[100, 380], [200, 300], [120, 250], [220, 390]];
      const WAITS = 120;
      let moved = 0;
      let last = 0;
      for (let wait = 0; wait < WAITS; ++wait) {
        if (wait % 8 === 0) await pointers.mouse.move(page, path[(wait / 8) % path.length]);
        await nextFrames(page);
        // While the program waits, all it drew is on the canvas.
        const { differing, hash } = await page.evaluate(() => {
          const c = document.getElementById('screen');
          const shown = new Uint32Array(c.getContext('2d').getImageData(0, 0, c.width, c.height).data.buffer);
          const picture = window.velmora.picture();
          let n = 0;
          let h = 2166136261;
          for (let i = 0; i < picture.length; ++i) {
            const p = shown[i];
            if ((((p & 0xff) << 16) | (p & 0xff00) | ((p >> 16) & 0xff)) !== picture[i]) ++n;
            h = Math.imul(h ^ picture[i], 16777619);
          }
          return { differing: n, hash: h };
        });
        assert.equal(differing, 0, `pixels the canvas does not show after wait ${wait}`);
        if (wait > 0 && hash !== last) ++moved;
        last = hash;
      }
      // The program ends a wait or two each frame of play.
      assert.ok(moved >= WAITS / 4, `the picture changed at only ${moved} of ${WAITS} ended waits`);
    } finally {
      await page.close();
    }
  });
});

describe('the waits', () => {
  it('a pointer moving over a stopped rally wakes nothing, and START still does', async () => {
    const page = await openPage(session.browser, session.server.url);
    try {
      await toMatch(page);
      await page.waitForFunction(() => window.velmora.idle);
      const waits = await page.evaluate(() => window.velmora.waits);
      for (const p of [[100, 380], [200, 300], [120, 250], [220, 390], [60, 200]]) await answered(page, () => pointers.mouse.move(page, p));
      assert.deepEqual(await page.evaluate(() => [window.velmora.waits, window.velmora.idle]), [waits, true], 'a move woke the program');
      await answered(page, () => pointers.mouse.tap(page, START_BUTTON));
      assert.ok(await nextFrames(page, 5), 'the rally did not start');
    } finally {
      await page.close();
    }
  });
});

describe('the page', () => {
  it('opens the help page in a new tab from HELP', async () => {
    const page = await openPage(session.browser, session.server.url);
    try {
      await toMatch(page);
      await pointers.mouse.tap(page, HELP_BUTTON);
      const opened = await session.browser.waitForTarget((t) => t.url().endsWith('/Velmora.html'), { timeout: 60000 });
      const help = await opened.page();
      await help.waitForFunction(() => document.readyState === 'complete');
      assert.match(await help.title(), /Velmora/);
      await help.close();
    } finally {
      await page.close();
    }
  });

  it('shows the sound hint beside the picture, never over it, until the sound starts', async () => {
    // Without the tests' permission to play sound at once, as a player's browser starts.
    const chromium = BROWSERS.chromium;
    const browser = await puppeteer.launch({ ...chromium, args: chromium.args.filter((a) => !a.startsWith('--autoplay')), timeout: 180000 });
    try {
      const viewports = [
        { width: 1920, height: 1080, deviceScaleFactor: 1 },
        { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
        { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
        { width: 667, height: 375, deviceScaleFactor: 1 },
        { width: 667, height: 375, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
        // The picture's own shape: no margin beside it or below it.
        { width: 300, height: 220, deviceScaleFactor: 1 },
      ];
      for (const viewport of viewports) {
        const page = await browser.newPage();
        try {
          await page.setViewport(viewport);
          await page.goto(session.server.url);
          await page.waitForFunction(() => window.velmora && window.velmora.frames > 0);
          const boxes = () => page.evaluate(() => {
            const box = (e) => {
              const b = e.getBoundingClientRect();
              return { left: b.left, top: b.top, right: b.right, bottom: b.bottom };
            };
            const hint = document.getElementById('sound-hint');
            return { picture: box(document.getElementById('screen')), hint: hint.hidden ? null : box(hint), view: [innerWidth, innerHeight] };
          });
          const { picture, hint, view } = await boxes();
          const where = `${viewport.width} x ${viewport.height}`;
          assert.ok(hint, `no sound hint at ${where}`);
          const apart = hint.right <= picture.left || hint.left >= picture.right || hint.bottom <= picture.top || hint.top >= picture.bottom;
          assert.ok(apart, `the sound hint ${JSON.stringify(hint)} covers the picture ${JSON.stringify(picture)} at ${where}`);
          assert.ok(hint.left >= 0 && hint.top >= 0 && hint.right <= view[0] && hint.bottom <= view[1], `the sound hint leaves the page at ${where}`);
          // Once the sound starts the picture takes its place at the scale it fits.
          await answered(page, () => page.keyboard.press('Space'));
          await page.waitForFunction(() => document.getElementById('sound-hint').hidden);
          const after = (await boxes()).picture;
          assert.ok(after.right - after.left >= picture.right - picture.left, `the picture shrank at ${where}`);
        } finally {
          await page.close();
        }
      }
    } finally {
      await browser.close();
    }
  });

  it('keeps running without a round file', async () => {
    const site = mkdtempSync(join(tmpdir(), 'velmora-site-'));
    cpSync(SITE, site, { recursive: true });
    rmSync(join(releaseFolder(site), 'data1.dat'));
    const lacking = await serve(site);
    const page = await openPage(session.browser, lacking.url);
    try {
      await toMatch(page);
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
