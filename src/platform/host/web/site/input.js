// The player's input as the program's events: the pointer on the picture,
// the keys, and the page's focus.
import { EVENT, post } from './waits.js';
import { canvas, picturePoint, toggleFullscreen } from './layout.js';
import { startSound } from './sound.js';
import { inMessage } from './messages.js';
import { velmora } from './signals.js';

const KEYS = {
  Enter: 0x0d, NumpadEnter: 0x0d, Escape: 0x1b, Tab: 0x09, Space: 0x20,
  ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28,
};

// The pointer is the game's wherever it is over the page, also outside the
// picture (as the cursor outside the window is on Windows), and while a
// press on the picture lasts, wherever it goes: the canvas captures it.
let pressed = null; // the pointer pressed on the picture
window.addEventListener('pointermove', (e) => {
  if (e.pointerType === 'touch' && e.pointerId !== pressed) return;
  post(EVENT.MOVE, ...picturePoint(e));
});
canvas.addEventListener('pointerdown', (e) => {
  if (e.button !== 0) return;
  startSound();
  canvas.setPointerCapture(e.pointerId);
  pressed = e.pointerId;
  const [x, y] = picturePoint(e);
  post(EVENT.MOVE, x, y);
  post(EVENT.DOWN, x, y);
  e.preventDefault();
});
// A press ends where it is let go, or where the system takes the pointer
// away (a gesture of the phone's, an alert): as a release would.
function release(e) {
  if (e.pointerId !== pressed) return;
  pressed = null;
  const [x, y] = picturePoint(e);
  post(EVENT.MOVE, x, y);
  post(EVENT.UP, x, y);
}
canvas.addEventListener('pointerup', (e) => {
  if (e.button === 0) release(e);
});
canvas.addEventListener('pointercancel', release);
document.documentElement.addEventListener('pointerleave', (e) => {
  if (e.pointerType === 'mouse' && pressed === null) post(EVENT.LEAVE);
});
canvas.addEventListener('contextmenu', (e) => e.preventDefault());

function virtualKey(e) {
  if (KEYS[e.code]) return KEYS[e.code];
  if (/^Key[A-Z]$/.test(e.code)) return e.code.charCodeAt(3);
  if (/^Digit[0-9]$/.test(e.code)) return e.code.charCodeAt(5);
  return 0;
}

// Keys are the game's while it runs, but for those of the page's own
// buttons (a question's, "Play again").
const pagesKey = (e) => velmora.state !== 'running' || inMessage(e.target);

window.addEventListener('keydown', (e) => {
  if (pagesKey(e)) return;
  if (e.code === 'F11') {
    toggleFullscreen();
    e.preventDefault();
    return;
  }
  if (e.ctrlKey || e.metaKey || e.altKey) return;
  startSound();
  const vk = virtualKey(e);
  if (!vk) return;
  post(EVENT.KEY_DOWN, vk, e.repeat ? 1 : 0);
  e.preventDefault();
});
window.addEventListener('keyup', (e) => {
  if (pagesKey(e)) return;
  const vk = virtualKey(e);
  if (!vk || e.ctrlKey || e.metaKey || e.altKey) return;
  post(EVENT.KEY_UP, vk);
  e.preventDefault();
});

// A lost focus or a hidden tab stops play, as another window in front does on Windows.
let focused = document.hasFocus() && !document.hidden;
function focusChanged() {
  const now = document.hasFocus() && !document.hidden;
  if (now === focused) return;
  focused = now;
  post(now ? EVENT.FOCUS_GAINED : EVENT.FOCUS_LOST);
}
window.addEventListener('blur', focusChanged);
window.addEventListener('focus', focusChanged);
document.addEventListener('visibilitychange', focusChanged);
