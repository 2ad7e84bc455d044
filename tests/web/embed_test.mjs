// The page inside a frame of another site, as a game portal embeds it
// (http://127.0.0.1:P framing http://localhost:P2/ is another origin): the
// first picture, the keys after a click on it, a match, HELP in a tab of its
// own without a way back, fullscreen offered, and the local storage the
// browser gives a frame.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { REFERENCES, SITE, canvasPixels, launch, locate, pointers, readPng, serve, toMenu, untilScreen } from './lib.mjs';

const portal = mkdtempSync(join(tmpdir(), 'velmora-portal-'));
after(() => rmSync(portal, { recursive: true, force: true }));
const session = {};
before(async () => {
  session.site = await serve(SITE);
  const framed = session.site.url.replace('127.0.0.1', 'localhost');
  writeFileSync(join(portal, 'index.html'), `<!DOCTYPE html><body style="margin:0;background:#345">
    <p>A game portal</p><iframe src="${framed}" width="800" height="600" allow="fullscreen" style="border:0"></iframe></body>`);
  session.portal = await serve(portal);
  session.browser = await launch();
});
after(async () => {
  await session.browser?.close();
  session.site?.stop();
  session.portal?.stop();
});

// The frame as the tests' page: what they evaluate runs in the frame, and
// the mouse's points are the frame's, moved by where the frame lies.
async function framedPage(page) {
  const element = await page.waitForSelector('iframe');
  const frame = await element.contentFrame();
  const box = await element.boundingBox();
  return {
    frame,
    evaluate: (...a) => frame.evaluate(...a),
    waitForFunction: (...a) => frame.waitForFunction(...a),
    $eval: (...a) => frame.$eval(...a),
    browser: () => page.browser(),
    keyboard: page.keyboard,
    mouse: {
      move: (x, y) => page.mouse.move(box.x + x, box.y + y),
      down: () => page.mouse.down(),
      up: () => page.mouse.up(),
    },
  };
}

describe('the page in a frame of another site', () => {
  it('shows its first picture, takes keys after a click, plays, opens HELP and keeps its files', async () => {
    const page = await session.browser.newPage();
    page.setDefaultTimeout(180000);
    try {
      await page.goto(session.portal.url);
      const framed = await framedPage(page);
      assert.notEqual(new URL(framed.frame.url()).origin, new URL(page.url()).origin);
      await framed.waitForFunction(() => window.velmora && (window.velmora.frames > 0 || window.velmora.state === 'failed'));
      assert.equal(await framed.evaluate(() => window.velmora.state), 'running');
      await toMenu(framed, pointers.mouse);
      // The click on the splash gave the frame the keys: Enter starts a match.
      await page.keyboard.press('Enter');
      const first = readPng(join(REFERENCES, 'first-match.png'));
      await untilScreen(framed, 'the first frame of a match', (s) => locate(s, first));
      assert.equal((await canvasPixels(framed)).filter((p, i) => p !== first.pixels[i]).length, 0);

      assert.equal(await framed.evaluate(() => !document.getElementById('fullscreen').hidden), true, 'no fullscreen offered');
      const help = session.browser.waitForTarget((t) => t.url().endsWith('/Velmora.html'));
      await pointers.mouse.tap(framed, [520, 301]);
      const helpPage = await (await help).page();
      assert.equal(await helpPage.evaluate(() => window.opener), null, 'HELP can reach back to the game');
      await helpPage.close();

      assert.equal(await framed.evaluate(() => {
        localStorage.setItem('velmora:probe', '1');
        return localStorage.getItem('velmora:probe');
      }), '1');
    } finally {
      await page.close();
    }
  });
});
