// A player's match in Debian's headless Chromium, with the mouse and with a
// finger: the settings chosen in the menu, the mallet on the pointer, a goal,
// the next round, the result, Escape to the menu and EXIT. And play stopping
// while the page is out of sight.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import {
  START_BUTTON, answered, canvasPixels, openPage, pointers, servedToBrowser, showsMenu, showsSprite, spriteFrames,
  toMenu, untilScreen,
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
// The mallet comes ever nearer to the pointer: its centre reaches the
// pointer's pixel coming from the right and from below, and stays a fraction
// short of it, one pixel off, from the left or from above. It starts at
// (170, 389).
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

const session = servedToBrowser();

describe('a match', () => {
  const cases = [
    { pointer: 'mouse', viewport: { width: 1024, height: 768 } },
    // A phone held upright: the picture is fitted to the screen's width, not a whole scale.
    { pointer: 'touch', viewport: { width: 412, height: 915, touch: true } },
  ];
  for (const c of cases) {
    it(`is played with the ${c.pointer} from the menu to EXIT`, async () => {
      const pointer = pointers[c.pointer];
      const page = await openPage(session.browser, session.server.url, c.viewport);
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

describe('out of sight', () => {
  // Two places of the player's half, away from the puck at its serve, each up
  // and left of the one before (see PLACE).
  const HERE = [150, 380];
  const THERE = [80, 300];

  // Runs an action that the page hears of in its own time (a change of the
  // window), then waits for the program's answer to what it heard. The page
  // is asked again and again: a hidden page runs no animation frames, by
  // which the browser's own waits would ask.
  async function heard(page, action) {
    const before = await page.evaluate(() => window.velmora.posted);
    await action();
    const answered = (n) => window.velmora.posted > n && window.velmora.handled >= window.velmora.posted;
    while (!(await page.evaluate(answered, before)));
  }

  it('a running rally stops while the window is minimised and goes on once it is restored', async () => {
    const page = await openPage(session.browser, session.server.url);
    const cdp = await page.createCDPSession();
    const { windowId } = await cdp.send('Browser.getWindowForTarget');
    const windowState = (state) => cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState: state } });
    const pointer = pointers.mouse;
    try {
      await toMenu(page, pointer);
      await answered(page, () => page.keyboard.press('Enter'));
      await startRally(page, pointer);
      await pointer.move(page, HERE);
      await untilScreen(page, 'the mallet at the pointer', showsAt(MALLET, HERE[0] - 16, HERE[1] - 16), 100);
      assert.equal(await page.evaluate(() => window.velmora.idle), false, 'a running rally waits for no frame');

      await heard(page, () => windowState('minimized'));
      assert.deepEqual(await page.evaluate(() => [document.hidden, document.hasFocus()]), [true, false]);
      assert.equal(await page.evaluate(() => window.velmora.idle), true, 'frames still come without the focus');
      const still = await canvasPixels(page);
      // A move may wake the program for one step, after which it waits for input again.
      await heard(page, () => pointer.move(page, THERE));
      let asks = 0;
      while (!(await page.evaluate(() => window.velmora.idle)))
        assert.ok(++asks < 5000, 'the pointer brought frames back');
      assert.deepEqual(await canvasPixels(page), still, 'the picture moved without the focus');

      await heard(page, () => windowState('normal'));
      assert.equal(await page.evaluate(() => window.velmora.idle), false, 'no frames with the window restored');
      // (Minimised, the page has no size: where the pointer went then is no place of the picture.)
      await pointer.move(page, THERE);
      await untilScreen(page, 'the mallet following the pointer again', showsAt(MALLET, THERE[0] - 16, THERE[1] - 16), 100);
    } finally {
      await page.close();
    }
  });
});
