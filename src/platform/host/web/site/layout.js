// The page's layout: the picture at the largest whole scale that fits (on a
// touch screen fitted to it where a whole scale would leave much of it
// unused), the page's buttons and hints where they cover nothing of it, and
// fullscreen.
import { words } from './words.js';

export const canvas = document.getElementById('screen');
const controls = document.getElementById('controls');
const soundHint = document.getElementById('sound-hint');
const turnHint = document.getElementById('turn-hint');
const fullscreenButton = document.getElementById('fullscreen');
// A phone or tablet has no keys to press.
const coarse = () => window.matchMedia('(pointer: coarse)').matches;
soundHint.textContent = coarse() ? words.soundHintTap : words.soundHintKeys;
turnHint.textContent = words.turnHint;
fullscreenButton.title = words.fullscreen;
fullscreenButton.setAttribute('aria-label', words.fullscreen);

// The picture's size, which the program tells once its module is loaded;
// the canvas shows nothing until then.
export let WIDTH = 0;
export let HEIGHT = 0;

export function setPictureSize(width, height) {
  WIDTH = canvas.width = width;
  HEIGHT = canvas.height = height;
  placeCanvas();
}

// The picture's pixel under a pointer event, also outside the picture.
export function picturePoint(e) {
  const r = canvas.getBoundingClientRect();
  return [Math.floor(((e.clientX - r.left) * WIDTH) / r.width), Math.floor(((e.clientY - r.top) * HEIGHT) / r.height)];
}

// A touch screen fits the picture to itself where the largest whole scale
// would leave more than this share of its short side unused.
const MOST_UNUSED = 1 / 5;
// In portrait, a picture that takes no more than this share of the height
// gets the hint to turn the phone.
const TURN_HINT_HEIGHT = 0.4;

// The picture's size in css pixels for a viewport of css pixels: whole
// device pixels for whole picture pixels on a desktop, and where the
// picture does not fit whole, or on a touch screen that a whole scale would
// leave a fifth unused, any scale, its size in whole device pixels.
export function pictureSize(width, height, dpr = window.devicePixelRatio || 1, touch = coarse()) {
  const fit = Math.min((width * dpr) / WIDTH, (height * dpr) / HEIGHT);
  let scale = Math.floor(fit);
  if (fit < 1) scale = fit;
  else if (touch) {
    const unused = width >= height ? height * dpr - HEIGHT * scale : width * dpr - WIDTH * scale;
    if (unused > MOST_UNUSED * Math.min(width, height) * dpr) scale = fit;
  }
  return { width: Math.floor(WIDTH * scale + 1e-6) / dpr, height: Math.floor(HEIGHT * scale + 1e-6) / dpr };
}

// Room left between the page's buttons and hints and the picture or the page's edge.
const GAP = 8;
const fits = (box, room) => box.width + 2 * GAP <= room.width && box.height + 2 * GAP <= room.height;
const sizeOf = (e) => ({ width: e.offsetWidth, height: e.offsetHeight });

// The buttons in a row above the picture, else in a column beside it on
// the right: the strip they need above and below the picture where neither
// holds, or 0.
function placeControls(view, picture) {
  controls.classList.remove('column');
  Object.assign(controls.style, { top: `${GAP}px`, right: `${GAP}px` });
  if (!controls.offsetHeight) return 0;
  const above = { width: view.width, height: (view.height - picture.height) / 2 };
  if (fits(sizeOf(controls), above)) return 0;
  controls.classList.add('column');
  const beside = { width: (view.width - picture.width) / 2, height: view.height };
  if (fits(sizeOf(controls), beside)) return 0;
  controls.classList.remove('column');
  return controls.offsetHeight + 2 * GAP;
}

// The sound hint in the margin below the picture, else narrowed into the
// margin beside it on the left: the strip it needs where neither holds, or 0.
function placeSoundHint(view, picture) {
  soundHint.classList.remove('beside');
  soundHint.style.width = '';
  if (soundHint.hidden) return 0;
  const below = { width: view.width, height: (view.height - picture.height) / 2 };
  if (fits(sizeOf(soundHint), below)) return 0;
  const side = Math.floor((view.width - picture.width) / 2) - 2 * GAP;
  soundHint.classList.add('beside');
  soundHint.style.width = `${Math.max(side, 0)}px`;
  // A word wider than the margin spills out of the box.
  if (soundHint.scrollWidth <= soundHint.clientWidth && soundHint.offsetHeight + 2 * GAP <= view.height) return 0;
  soundHint.classList.remove('beside');
  soundHint.style.width = '';
  return soundHint.offsetHeight + 2 * GAP;
}

// A phone held upright, its picture a thin band: the hint to turn it,
// just below the picture.
function placeTurnHint(view, picture) {
  turnHint.hidden = !(coarse() && view.height > view.width && picture.height <= TURN_HINT_HEIGHT * view.height);
  turnHint.style.top = `${(view.height + picture.height) / 2 + 2 * GAP}px`;
}

export function placeCanvas() {
  if (!WIDTH) return;
  const view = { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight };
  // The largest picture that leaves the buttons and the sound hint their
  // room: in its margins, else in strips above and below it.
  let strip = 0;
  let picture;
  for (let tries = 0; tries < 3; ++tries) {
    picture = pictureSize(view.width, view.height - 2 * strip);
    const needed = Math.max(placeControls(view, picture), placeSoundHint(view, picture));
    if (needed <= strip) break;
    strip = needed;
  }
  placeTurnHint(view, picture);
  canvas.style.width = `${picture.width}px`;
  canvas.style.height = `${picture.height}px`;
}
window.addEventListener('resize', placeCanvas);
document.addEventListener('fullscreenchange', placeCanvas);

// The hint to tap or press a key for sound, shown until the sound starts.
export function showSoundHint(shown) {
  if (soundHint.hidden === !shown) return;
  soundHint.hidden = !shown;
  placeCanvas();
}

export function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.documentElement.requestFullscreen().catch(() => {});
}
// Where the page cannot go fullscreen (a phone's browser may not let it, nor
// a frame of another site that does not allow it), no button offers it.
fullscreenButton.hidden = !document.fullscreenEnabled;
fullscreenButton.addEventListener('click', (e) => {
  toggleFullscreen();
  e.currentTarget.blur();
});
