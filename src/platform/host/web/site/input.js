// The player's input as the program's events: the pointer on the picture,
// the keys, and the page's focus.
import { EVENT, post } from './waits.js';
import { canvas, picturePoint, toggleFullscreen } from './layout.js';
import { startSound } from './sound.js';

const KEYS = {
  Enter: 0x0d, NumpadEnter: 0x0d, Escape: 0x1b, Tab: 0x09, Space: 0x20,
  ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28,
};

canvas.addEventListener('pointermove', (e) => post(EVENT.MOVE, ...picturePoint(e)));
canvas.addEventListener('pointerdown', (e) => {
  if (e.button !== 0) return;
  startSound();
  canvas.setPointerCapture(e.pointerId);
  const [x, y] = picturePoint(e);
  post(EVENT.MOVE, x, y);
  post(EVENT.DOWN, x, y);
  e.preventDefault();
});
canvas.addEventListener('pointerup', (e) => {
  if (e.button !== 0) return;
  const [x, y] = picturePoint(e);
  post(EVENT.MOVE, x, y);
  post(EVENT.UP, x, y);
});
canvas.addEventListener('pointerleave', (e) => {
  if (e.pointerType === 'mouse') post(EVENT.LEAVE);
});
canvas.addEventListener('contextmenu', (e) => e.preventDefault());

function virtualKey(e) {
  if (KEYS[e.code]) return KEYS[e.code];
  if (/^Key[A-Z]$/.test(e.code)) return e.code.charCodeAt(3);
  if (/^Digit[0-9]$/.test(e.code)) return e.code.charCodeAt(5);
  return 0;
}

window.addEventListener('keydown', (e) => {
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
