// A player's match in Debian's headless Chromium, with the mouse and with a
// finger: the settings chosen in the menu, the mallet on the pointer, a goal,
// the next round, the result, Escape to the menu and EXIT.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import {
  START_BUTTON, answered, launch, openPage, pointers, serve, showsMenu, showsSprite, spriteFrames, toMenu,
  untilScreen,
} from './lib.mjs';

const FRAMES = spriteFrames();
const MALLET = FRAMES[2];
const LAMP_LIT = FRAMES[4];
const WEAKEST_PORTRAIT = FRAMES[6];
const PAUSE_LABEL = FRAMES[11];
const ROUND_2 = FRAMES[17];
const YOU_WIN = FRAMES[23];

// The menu's controls, in client pixels of the game's window.
const WEAKEST = [56, 146];
const FASTEST = [152, 214];
const MENU_START = [419, 195];
const MENU_EXIT = [419, 225];

// Against the weakest opponent at the fastest speed, two scripted strokes
// score whenever they begin: from the mallet at rest at PLACE, the pointer
// to STROKE scores off the right wall; in the next round, served to the
// opponent, the mallet held at the top of its half under HOLD meets the puck
// the opponent pushes down and sends it into the goal.
const PLACE = [142, 380];
const STROKE = [150, 195];
const HOLD = [192, 60];

const showsAt = (frame, x, y) => (s) => showsSprite(s, frame, x, y);
// Each wait below ends within the frames given, counted by the program's own
// frames (a failing stroke would otherwise be waited for through 2,000).

// START under the rink, until the rally runs.
async function startRally(page, pointer) {
  await answered(page, () => pointer.tap(page, START_BUTTON));
  await untilScreen(page, 'the running rally', showsAt(PAUSE_LABEL, 105, 411), 100);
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

describe('a match', () => {
  const cases = [
    { pointer: 'mouse', viewport: { width: 1024, height: 768 } },
    // A phone held upright: the picture is fitted to the screen's width, not a whole scale.
    { pointer: 'touch', viewport: { width: 412, height: 915, touch: true } },
  ];
  for (const c of cases) {
    it(`is played with the ${c.pointer} from the menu to EXIT`, async () => {
      const pointer = pointers[c.pointer];
      const page = await openPage(browser, server.url, c.viewport);
      try {
        await toMenu(page, pointer);
        await answered(page, () => pointer.tap(page, WEAKEST));
        await answered(page, () => pointer.tap(page, FASTEST));
        await answered(page, () => pointer.tap(page, MENU_START));
        await untilScreen(page, "the weakest opponent's portrait", showsAt(WEAKEST_PORTRAIT, 332, 5), 100);

        await startRally(page, pointer);
        await pointer.move(page, PLACE);
        await untilScreen(page, 'the mallet at the pointer', showsAt(MALLET, PLACE[0] - 16, PLACE[1] - 16), 100);
        await pointer.move(page, STROKE);
        await untilScreen(page, "the player's first point", showsAt(LAMP_LIT, 332, 389), 200);
        await pointer.lift(page);
        await untilScreen(page, 'the second round, stopped', (s) =>
          showsSprite(s, ROUND_2, 320, 173) && !showsSprite(s, PAUSE_LABEL, 105, 411), 300);

        await startRally(page, pointer);
        await pointer.move(page, HOLD);
        await untilScreen(page, "the player's second point", showsAt(LAMP_LIT, 348, 389), 400);
        await pointer.lift(page);
        await untilScreen(page, 'the won match', showsAt(YOU_WIN, 50, 173), 300);

        await answered(page, () => page.keyboard.press('Escape'));
        await untilScreen(page, 'the menu', showsMenu, 100);
        await pointer.tap(page, MENU_EXIT);
        await page.waitForFunction(() => window.velmora.state !== 'running');
        assert.equal(await page.evaluate(() => window.velmora.state), 'ended');
        assert.match(await page.$eval('#message', (m) => (m.hidden ? '' : m.textContent)), /has ended/);
        assert.deepEqual(page.logs.filter((l) => /error/i.test(l)), []);
      } finally {
        await page.close();
      }
    });
  }
});
