// The page has no dead ends: a browser's local storage missing, refused or
// full, a bad address, a bad list of files and a file the site lacks each
// leave a page that plays (or offers to try again) and says what failed; the
// game that ends offers "Play again", which starts it again in the page; a
// dropped file that is no replay is left alone, and over a running game a
// replay asks first; a touch cancelled ends as a release; and the pointer is the
// game's also over the page outside the picture.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, describe, it } from 'node:test';
import {
  SITE, SOURCE, START_BUTTON, answered, pagePoint, releaseFolder, assertRunning, dropFile, nextFrames, openPage, pointers, restartedBy,
  servedToBrowser, showsMenu, showsSprite, spriteFrames, toMenu, untilScreen,
} from './lib.mjs';

const MALLET = spriteFrames()[2];
const LAST_MATCH = 'velmora:data/Velmora/last-match.vrp';
const FIXTURE = readFileSync(join(SOURCE, 'tests/play/replays/wine-match.vrp'));
const MENU_START = [419, 195];
const MENU_EXIT = [419, 225];

// A scratch copy of the site, to take files away from, without the service
// worker, which would keep them.
const site = mkdtempSync(join(tmpdir(), 'velmora-site-'));
cpSync(SITE, site, { recursive: true });
rmSync(join(site, 'sw.js'));
after(() => rmSync(site, { recursive: true, force: true }));
const session = servedToBrowser(site);

const message = (page) => page.$eval('#message', (m) => (m.hidden ? '' : m.textContent));
const shownMessage = async (page) => (await page.waitForFunction(() => {
  const m = document.getElementById('message');
  return !m.hidden && m.textContent;
})).jsonValue();

// A match begun from the menu, a few frames of a rally, and Escape: the
// program writes it as the last match.
async function playShortMatch(page) {
  await toMenu(page, pointers.mouse);
  await answered(page, () => page.keyboard.press('Enter'));
  await answered(page, () => pointers.mouse.tap(page, START_BUTTON));
  for (const x of [150, 200]) {
    await answered(page, () => pointers.mouse.move(page, [x, 300]));
    assert.ok(await nextFrames(page, 5), 'the rally runs no frames');
  }
  await answered(page, () => page.keyboard.press('Escape'));
}
// What the page's "Save the last match" link saves, as base64, or null while it is hidden.
const offeredToSave = (page) => page.evaluate(async () => {
  const link = document.getElementById('save-replay');
  if (link.hidden) return null;
  const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
  return btoa(String.fromCharCode(...bytes));
});

describe('local storage', () => {
  // Each before the page's own script: what a browser with site data turned
  // off gives (null, or a throw on the read), and one out of room.
  const cases = [
    {
      what: 'null',
      before: () => Object.defineProperty(window, 'localStorage', { get: () => null, configurable: true }),
      says: /keeps no data for this site/,
    },
    {
      what: 'refused',
      before: () => Object.defineProperty(window, 'localStorage', {
        get: () => {
          throw new DOMException('The operation is insecure.', 'SecurityError');
        },
        configurable: true,
      }),
      says: /keeps no data for this site/,
    },
    {
      what: 'full',
      before: (key, old) => {
        localStorage.setItem(key, old);
        Storage.prototype.setItem = () => {
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        };
      },
      says: /no more room for this site\. The match kept before stays\./,
    },
  ];
  for (const c of cases) {
    it(`${c.what}: the page plays, keeps the last match while it is open and says what failed`, async () => {
      const old = FIXTURE.toString('base64');
      const page = await openPage(session.browser, session.server.url, {
        before: (p) => p.evaluateOnNewDocument(c.before, LAST_MATCH, old),
      });
      try {
        await assertRunning(page);
        if (c.what !== 'full') assert.match(await shownMessage(page), c.says);
        await playShortMatch(page);
        await page.waitForFunction((at) => window.velmora.readFile(at) !== null, {}, LAST_MATCH.slice('velmora:'.length));
        const offered = await offeredToSave(page);
        assert.ok(offered && offered !== old, 'the match just played is not offered to save');
        if (c.what === 'full') {
          assert.match(await shownMessage(page), c.says);
          assert.equal(await page.evaluate((key) => localStorage.getItem(key), LAST_MATCH), old, 'the kept match is gone');
        }
        await untilScreen(page, 'the menu after the match', showsMenu, 100);
      } finally {
        await page.close();
      }
    });
  }
});

describe('the address and the site', () => {
  for (const c of [
    { query: '?replay=%E0%A4%A', says: /names no replay file/ },
    { query: '?replay=http://localhost:9/replay.vrp', says: /is not a file of this site's folder/ },
    { query: '?replay=data:application/octet-stream;base64,VkxNUlBMQVk=', says: /is not a file of this site's folder/ },
  ]) {
    it(`${c.query} starts the game without a replay, and says why`, async () => {
      const page = await openPage(session.browser, session.server.url + c.query);
      try {
        assert.match(await shownMessage(page), c.says);
        await toMenu(page, pointers.mouse);
      } finally {
        await page.close();
      }
    });
  }

  it('a bad list of files and missing files leave a page that plays, and are named; a file it needs is tried again', async () => {
    const list = join(releaseFolder(site), 'files.json');
    const good = readFileSync(list);
    writeFileSync(list, '{"not": "a list"');
    let page = await openPage(session.browser, session.server.url);
    try {
      assert.match(await shownMessage(page), /files\.json\) could not be read/);
      await toMenu(page, pointers.mouse);
    } finally {
      await page.close();
      writeFileSync(list, good);
    }

    // A round's picture and a wave missing: the game plays, and the page names them.
    const away = ['data3.dat', 'hit.flac'].map((f) => join(releaseFolder(site), f));
    for (const f of away) renameSync(f, `${f}.away`);
    page = await openPage(session.browser, session.server.url);
    try {
      await page.waitForFunction(() => /hit\.flac/.test(document.getElementById('message').textContent));
      assert.match(await message(page), /Not loaded from the site: data3\.dat\.\s+Not loaded from the site: hit\.flac\./);
      await toMenu(page, pointers.mouse);
    } finally {
      await page.close();
      for (const f of away) renameSync(`${f}.away`, f);
    }

    const resources = join(releaseFolder(site), 'velmora.res');
    renameSync(resources, `${resources}.away`);
    page = await openPage(session.browser, session.server.url);
    try {
      assert.equal(await page.evaluate(() => window.velmora.state), 'failed');
      assert.match(await message(page), /The site has no file velmora\.res \(404/);
      renameSync(`${resources}.away`, resources);
      // The way on is focused: Enter takes it.
      assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Try again');
      await restartedBy(page, () => page.keyboard.press('Enter'));
      await toMenu(page, pointers.mouse);
    } finally {
      await page.close();
    }
  });
});

describe('the game ended', () => {
  it('offers "Play again", which Enter takes: the game starts again in the same page', async () => {
    const page = await openPage(session.browser, session.server.url);
    try {
      await page.evaluate(() => (window.samePage = true));
      await toMenu(page, pointers.mouse);
      await pointers.mouse.tap(page, MENU_EXIT);
      await page.waitForFunction(() => window.velmora.state !== 'running');
      assert.equal(await page.evaluate(() => window.velmora.state), 'ended');
      assert.match(await message(page), /Velmora has ended\.Play again/);
      assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Play again');
      await restartedBy(page, () => page.keyboard.press('Enter'));
      assert.equal(await page.evaluate(() => window.samePage), true, 'the page loaded again');
      assert.equal(await message(page), '');
      // Once more, this time from the menu's Escape and a tap on the button.
      await toMenu(page, pointers.mouse);
      await page.keyboard.press('Escape');
      const button = await page.waitForSelector('#message.ended button');
      await restartedBy(page, () => button.click());
      await toMenu(page, pointers.mouse);
      assert.deepEqual(page.logs.filter((l) => /error/i.test(l)), []);
    } finally {
      await page.close();
    }
  });
});

describe('the pointer and dropped files', () => {
  it('a running rally takes the pointer outside the picture, a dropped file that is no replay is left alone, and a replay asks first', async () => {
    const page = await openPage(session.browser, session.server.url);
    try {
      await toMenu(page, pointers.mouse);
      await answered(page, () => page.keyboard.press('Enter'));
      await answered(page, () => pointers.mouse.tap(page, START_BUTTON));
      const HERE = [150, 380];
      await pointers.mouse.move(page, HERE);
      await untilScreen(page, 'the mallet at the pointer', (s) => showsSprite(s, MALLET, HERE[0] - 16, HERE[1] - 16), 100);
      // Left of the canvas, on the page: the mallet goes after it, to its half's edge.
      const box = await page.$eval('#screen', (c) => c.getBoundingClientRect().toJSON());
      await page.mouse.move(box.x - 100, box.y + HERE[1]);
      await untilScreen(page, 'the mallet gone left after the pointer', (s) => {
        for (let x = 0; x < HERE[0] - 16 - 8; ++x) if (showsSprite(s, MALLET, x, HERE[1] - 16)) return true;
        return false;
      }, 100);

      const png = readFileSync(join(SOURCE, 'res/icons/velmora-16.png'));
      await dropFile(page, 'holiday.png', png);
      assert.match(await shownMessage(page), /holiday\.png is not a Velmora replay/);
      assert.deepEqual(await page.evaluate(() => [window.velmora.starts, !document.querySelector('#message.question')]), [1, true]);
      assert.ok(await nextFrames(page, 5), 'the rally stopped');
      // A replay asks first; Escape says no, and is not the game's Escape too.
      await dropFile(page, 'wine-match.vrp', FIXTURE);
      await page.waitForSelector('#message.question button');
      await page.keyboard.press('Escape');
      assert.equal(await message(page), '');
      assert.ok(await nextFrames(page, 5), 'the rally stopped');
      assert.equal(await page.evaluate(() => window.velmora.starts), 1);
      await assertRunning(page);
    } finally {
      await page.close();
    }
  });
});

describe('a touch the system takes away', () => {
  // A phone's gesture or alert cancels a touch on the menu's START, a
  // button that acts when let go: the press ends as a release would, and
  // the menu closes into the match.
  it('ends the press as a release would', async () => {
    const page = await openPage(session.browser, session.server.url, { width: 900, height: 700, touch: true });
    try {
      await toMenu(page, pointers.touch);
      const cdp = await page.createCDPSession();
      const [x, y] = await pagePoint(page, MENU_START);
      await answered(page, () => cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] }));
      await answered(page, () => cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] }));
      await untilScreen(page, 'the menu closed', (s) => !showsMenu(s), 100);
    } finally {
      await page.close();
    }
  });
});

describe('phones, desktops and languages', () => {
  // Each viewport's picture in device pixels, and whether the hint to turn
  // the phone shows; nothing of the page's lies over the picture.
  const cases = [
    // A phone in landscape: a whole scale (2) would leave a quarter of the height unused.
    { what: 'a phone in landscape', view: { width: 844, height: 390, scale: 3, touch: true }, device: [1595, 1170], turn: false },
    { what: 'a phone upright, in Japanese', view: { width: 390, height: 844, scale: 3, touch: true, language: 'ja-JP' },
      device: [1170, 858], turn: true, lang: 'ja', hint: /横向き/ },
    // A desktop keeps whole scales: 2, its buttons beside the picture.
    { what: 'a desktop', view: { width: 1300, height: 950 }, device: [1200, 880], turn: false },
    // ... but where scale 2 would fill the window, the buttons would cover it: scale 1 leaves them room.
    { what: 'a desktop window as large as the picture at scale 2', view: { width: 1200, height: 900 }, device: [600, 440], turn: false },
  ];
  for (const c of cases) {
    it(`${c.what}: the picture at ${c.device.join(' x ')} device pixels, the page's buttons and hints beside it`, async () => {
      const page = await openPage(session.browser, session.server.url, c.view);
      try {
        const shown = await page.evaluate(() => {
          const box = (e) => {
            const b = e.getBoundingClientRect();
            return { x: b.x, y: b.y, width: b.width, height: b.height };
          };
          const visible = (e) => !e.hidden && e.offsetWidth > 0;
          return {
            dpr: window.devicePixelRatio,
            canvas: box(document.getElementById('screen')),
            others: ['controls', 'sound-hint', 'turn-hint'].map((id) => document.getElementById(id)).filter(visible).map(box),
            turn: visible(document.getElementById('turn-hint')) && document.getElementById('turn-hint').textContent,
            lang: document.documentElement.lang,
          };
        });
        const { canvas, dpr } = shown;
        const device = [canvas.width * dpr, canvas.height * dpr];
        for (const [i, v] of device.entries()) assert.ok(Math.abs(v - c.device[i]) < 0.05, `device pixels ${device}`);
        for (const o of shown.others) {
          const apart = o.x + o.width <= canvas.x || canvas.x + canvas.width <= o.x || o.y + o.height <= canvas.y ||
            canvas.y + canvas.height <= o.y;
          assert.ok(apart, `${JSON.stringify(o)} lies over the picture ${JSON.stringify(canvas)}`);
        }
        assert.equal(!!shown.turn, c.turn);
        if (c.hint) assert.match(shown.turn, c.hint);
        assert.equal(shown.lang, c.lang || 'en');
        await toMenu(page, c.view.touch ? pointers.touch : pointers.mouse);
      } finally {
        await page.close();
      }
    });
  }
});
