// The page in Firefox ESR, driven through WebDriver BiDi: the program's waits
// suspend through JSPI, the site's waves decode as the WAVE files, the sound
// starts at the first tap as the menu tune's wave, the menu and the first frame of a match (its canvas and a screenshot)
// equal the native test build's, and START, the pointer and Escape act as in
// Chromium; with site data turned off it plays all the same, and a second
// visit with the host gone plays from what the service worker kept.
import assert from 'node:assert/strict';
import { accessSync, constants } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import {
  BROWSERS, HEIGHT, RATE, REFERENCES, SITE, START_BUTTON, WIDTH, answered, canvasBox, canvasPixels, decodesEveryWave,
  hear, heardSamples, launch, locate, openPage, pointers, readPng, readWave, runOfWave, serve, servedToBrowser,
  showsMenu, showsSprite, spriteFrames, tapOutput, toMenu, untilScreen,
} from './lib.mjs';

const FIREFOX = BROWSERS.firefox.executablePath;
const installed = (() => {
  try {
    accessSync(FIREFOX, constants.X_OK);
    return true;
  } catch {
    return false;
  }
})();
// Only a machine that cannot install Firefox ESR goes without these tests;
// CI installs it and requires them.
const skip = !installed && !process.env.VELMORA_REQUIRE_FIREFOX &&
  `Firefox ESR is not installed (${FIREFOX}): the page's tests in Firefox are skipped`;

const FRAMES = spriteFrames();
const MALLET = FRAMES[2];
const PAUSE_LABEL = FRAMES[11];
// A place of the player's half away from the puck at its serve, which the
// mallet reaches from where it starts (see play_test.mjs).
const PLACE = [142, 380];

describe('the page in Firefox ESR', { skip }, () => {
  const session = servedToBrowser(SITE, 'firefox');

  it('runs in Firefox through WebDriver BiDi and suspends the waits through JSPI', async () => {
    assert.match(await session.browser.version(), /^firefox\/\d+/i);
    assert.equal(session.browser.protocol, 'webDriverBiDi');
    const page = await openPage(session.browser, session.server.url);
    try {
      const [state, jspi] = await page.evaluate(() => [
        window.velmora.state,
        typeof WebAssembly.Suspending === 'function' && typeof WebAssembly.promising === 'function',
      ]);
      assert.equal(state, 'running', page.logs.join('\n'));
      assert.equal(jspi, true, 'the page runs without JSPI');
    } finally {
      await page.close();
    }
  });

  it('decodes every wave of the site sample for sample as its WAVE file', decodesEveryWave(session));

  it('starts the sound at the first tap, the menu tune as its wave', async () => {
    const tune = readWave('menu.wav');
    const page = await openPage(session.browser, session.server.url);
    const sound = () => page.evaluate(() => [window.velmora.audio.context.state, document.getElementById('sound-hint').hidden]);
    try {
      assert.equal(await page.evaluate(() => window.velmora.audio.context.sampleRate), RATE);
      assert.deepEqual(await sound(), ['suspended', false], 'before any tap: no sound, and the page says so');
      await tapOutput(page);
      await toMenu(page, pointers.mouse);
      // (Bounded: a page that never starts its sound would otherwise be waited for as long as any step.)
      await page.waitForFunction(() => window.velmora.audio.context.state === 'running', { timeout: 60000 });
      await hear(page, RATE);
      assert.deepEqual(await sound(), ['running', true], 'after the first tap');
      const run = runOfWave(await heardSamples(page), tune);
      assert.ok(run, 'the tune is not heard as its wave runs');
      assert.ok(run.end - run.at >= RATE, `only ${run.end - run.at} samples of the tune as the wave has them`);
    } finally {
      await page.close();
    }
  });

  // A player's Firefox with site data turned off gives localStorage as null.
  it('plays with site data turned off, and says the last match is not kept', async () => {
    const browser = await launch('firefox', { 'dom.storage.enabled': false });
    try {
      const page = await openPage(browser, session.server.url);
      assert.equal(await page.evaluate(() => [window.localStorage === null, window.velmora.state].join()), 'true,running');
      assert.match(await page.$eval('#message', (m) => m.textContent), /keeps no data for this site/);
      await toMenu(page, pointers.mouse);
    } finally {
      await browser.close();
    }
  });

  it('shows the native menu and first frame, and takes START, the pointer and Escape', async () => {
    const page = await openPage(session.browser, session.server.url);
    try {
      const menu = readPng(join(REFERENCES, 'menu-en.png'));
      await toMenu(page, pointers.mouse);
      assert.deepEqual(await untilScreen(page, 'the menu', (s) => locate(s, menu)), { x: 0, y: 0 });
      assert.equal(await page.evaluate(() => window.velmora.missingTexts()), 0, 'texts missing from the atlas');

      await answered(page, () => page.keyboard.press('Enter'));
      const first = readPng(join(REFERENCES, 'first-match.png'));
      await untilScreen(page, 'the first frame of a match', (s) => locate(s, first));
      assert.equal((await canvasPixels(page)).filter((p, i) => p !== first.pixels[i]).length, 0, 'the canvas');
      // And so does a screenshot of the page.
      const box = await canvasBox(page);
      assert.deepEqual([box.width, box.height], [WIDTH, HEIGHT], 'scale 1 in a 1024 x 768 viewport');
      const shot = readPng(await page.screenshot({ clip: box }));
      assert.equal(shot.pixels.filter((p, i) => p !== first.pixels[i]).length, 0, 'the screenshot');

      await answered(page, () => pointers.mouse.tap(page, START_BUTTON));
      await untilScreen(page, 'the running rally', (s) => showsSprite(s, PAUSE_LABEL, 105, 411), 100);
      await pointers.mouse.move(page, PLACE);
      await untilScreen(page, 'the mallet at the pointer', (s) => showsSprite(s, MALLET, PLACE[0] - 16, PLACE[1] - 16), 100);

      await answered(page, () => page.keyboard.press('Escape'));
      await untilScreen(page, 'the menu', showsMenu, 100);
      assert.deepEqual(page.logs.filter((l) => /error/i.test(l)), []);
    } finally {
      await page.close();
    }
  });

  it('plays its second visit with the host gone, from what its service worker kept', async () => {
    const server = await serve();
    const page = await openPage(session.browser, server.url);
    try {
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      server.stop();
      await page.goto(server.url);
      await page.waitForFunction(() => window.velmora && (window.velmora.frames > 0 || window.velmora.state === 'failed'));
      assert.deepEqual(await page.evaluate(() => [window.velmora.state, !!navigator.serviceWorker.controller]), ['running', true]);
      await toMenu(page, pointers.mouse);
      await answered(page, () => page.keyboard.press('Enter'));
      const first = readPng(join(REFERENCES, 'first-match.png'));
      await untilScreen(page, 'the first frame of a match', (s) => locate(s, first));
      assert.ok(await page.evaluate(() => window.velmora.audio.wave('menu.flac').then((w) => w.length)), 'the tune was not kept');
    } finally {
      await page.close();
      server.stop();
    }
  });
});
