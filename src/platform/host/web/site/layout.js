// The page's layout: the picture at the largest whole scale that fits, the
// sound hint where it covers nothing of it, and fullscreen.

export const canvas = document.getElementById('screen');
const soundHint = document.getElementById('sound-hint');
// A phone or tablet has no keys to press.
if (window.matchMedia('(pointer: coarse)').matches) soundHint.textContent = 'Tap to start the sound';

// The picture's size, which the program tells once its module is loaded;
// the canvas shows nothing until then.
export let WIDTH = 0;
export let HEIGHT = 0;

export function setPictureSize(width, height) {
  WIDTH = canvas.width = width;
  HEIGHT = canvas.height = height;
  placeCanvas();
}

// The picture's pixel under a pointer event.
export function picturePoint(e) {
  const r = canvas.getBoundingClientRect();
  return [Math.floor(((e.clientX - r.left) * WIDTH) / r.width), Math.floor(((e.clientY - r.top) * HEIGHT) / r.height)];
}

// Device pixels per picture pixel for a viewport of css pixels: whole ones,
// but a phone too small for two of them gets the picture fitted to its
// screen instead of a quarter of it.
function pictureScale(width, height) {
  const dpr = window.devicePixelRatio || 1;
  const fit = Math.min((width * dpr) / WIDTH, (height * dpr) / HEIGHT);
  const coarse = window.matchMedia('(pointer: coarse)').matches;
  return (fit < 1 || (coarse && fit < 2) ? fit : Math.floor(fit)) / dpr;
}

// Room left between the sound hint and the picture or the page's edge.
const HINT_GAP = 8;

// The scale that leaves the sound hint room: in the margin below the
// picture, else narrowed into the margin beside it; where neither holds it,
// the picture leaves it a strip below.
function scaleBesideHint(width, height) {
  const scale = pictureScale(width, height);
  soundHint.classList.remove('beside');
  soundHint.style.width = '';
  const below = (height - HEIGHT * scale) / 2;
  if (soundHint.offsetHeight + 2 * HINT_GAP <= below && soundHint.offsetWidth + 2 * HINT_GAP <= width) return scale;
  const side = Math.floor((width - WIDTH * scale) / 2) - 2 * HINT_GAP;
  soundHint.classList.add('beside');
  soundHint.style.width = `${Math.max(side, 0)}px`;
  // A word wider than the margin spills out of the box.
  if (soundHint.scrollWidth <= soundHint.clientWidth && soundHint.offsetHeight + 2 * HINT_GAP <= height) return scale;
  soundHint.classList.remove('beside');
  soundHint.style.width = '';
  return pictureScale(width, height - 2 * (soundHint.offsetHeight + 2 * HINT_GAP));
}

export function placeCanvas() {
  if (!WIDTH) return;
  const view = document.documentElement;
  const [width, height] = [view.clientWidth, view.clientHeight];
  const scale = soundHint.hidden ? pictureScale(width, height) : scaleBesideHint(width, height);
  canvas.style.width = `${WIDTH * scale}px`;
  canvas.style.height = `${HEIGHT * scale}px`;
}
window.addEventListener('resize', placeCanvas);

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
// Where the page cannot go fullscreen (a phone's browser may not let it), no button offers it.
document.getElementById('fullscreen').hidden = !document.fullscreenEnabled;
document.getElementById('fullscreen').addEventListener('click', (e) => {
  toggleFullscreen();
  e.currentTarget.blur();
});
