// The program's side of the page: what the module imports (the clock, the
// waits, its input, presenting its picture, sound, notices, new tabs and
// its system calls) and what the page reads of it once it runs.
import { pictureShown, velmora } from './signals.js';
import { canvas, HEIGHT, WIDTH, setPictureSize } from './layout.js';
import { notice } from './messages.js';
import { hasSound, play } from './sound.js';
import { nextEvent, wait } from './waits.js';
import { DATA, siteFile } from './files.js';
import { makeWasi } from './wasi.js';
import { japanese } from './words.js';

// Opaque and outside the page's own painting: each picture goes to the
// screen without a commit of the page's layers (half the browser's work for
// a picture); the picture has no transparent pixels.
const context2d = canvas.getContext('2d', { alpha: false, desynchronized: true });

// Presents the bands of rows the driver names (count rectangles of four
// words at bands) of its picture at ptr.
function makePresenter(program) {
  let shown = null; // the driver's picture as an ImageData over the module's memory
  let shownAt = 0;
  let words = null; // the module's memory as 32-bit words
  return (ptr, bands, count) => {
    const { memory } = program;
    // One view of the driver's picture, made again only when the memory
    // grows (its old buffer is then gone): each rectangle goes from it
    // without a copy or a new object.
    if (!shown || shown.data.buffer !== memory.buffer || shownAt !== ptr) {
      shown = new ImageData(new Uint8ClampedArray(memory.buffer, ptr, WIDTH * HEIGHT * 4), WIDTH, HEIGHT);
      shownAt = ptr;
      words = new Int32Array(memory.buffer);
    }
    for (let i = bands >> 2, end = i + count * 4; i < end; i += 4)
      context2d.putImageData(shown, 0, 0, words[i], words[i + 1], words[i + 2], words[i + 3]);
    if (velmora.frames++ === 0) {
      velmora.firstFrameAt = performance.now();
      pictureShown();
    }
    if (velmora.onFrame) velmora.onFrame(performance.now());
  };
}

const textAt = (memory, ptr, len) => new TextDecoder().decode(new Uint8Array(memory.buffer, ptr, len));

function envImports(program, suspension) {
  return {
    velmora_now: () => performance.now(),
    velmora_wait: suspension.suspending((ms, wake) => wait(ms, wake)),
    velmora_next_event(out) {
      const e = nextEvent();
      if (!e) return 0;
      new Int32Array(program.memory.buffer, out, 3).set(e);
      return 1;
    },
    velmora_present: makePresenter(program),
    velmora_play: (ptr, size, loop) => play(program.memory, ptr, size, loop),
    velmora_has_sound: () => (hasSound() ? 1 : 0),
    velmora_notice(ptr, len) {
      notice(textAt(program.memory, ptr, len));
    },
    velmora_open(ptr, len) {
      const name = textAt(program.memory, ptr, len);
      // Without a way back to this page: a page opened with one could
      // navigate it. (The browser then gives no window to tell whether it
      // opened; one it blocks, it says so itself.)
      window.open(siteFile(encodeURIComponent(name)), '_blank', 'noopener');
      return 1;
    },
  };
}

// The program to instantiate with program.imports, over the file tree,
// with its arguments and the suspension of its waits.
export function makeProgram(tree, args, suspension) {
  const program = { memory: null, instance: null, suspension };
  program.imports = {
    env: envImports(program, suspension),
    wasi_snapshot_preview1: makeWasi(tree, () => program.memory, args, [`XDG_DATA_HOME=/${DATA}`]),
  };
  return program;
}

// Once instantiated: the module initialised, the picture sized, and what
// the page reads of the program.
export function attach(program, instance) {
  const { exports } = instance;
  program.instance = instance;
  program.memory = exports.memory;
  exports._initialize();
  if (program.suspension.attach) program.suspension.attach(exports);
  velmora.suspension = program.suspension.figures;
  setPictureSize(exports.velmora_picture_width(), exports.velmora_picture_height());
  velmora.missingTexts = () => exports.velmora_missing_texts();
  velmora.picture = () => {
    // The first call makes the picture's room, which may grow the memory.
    const at = exports.velmora_picture();
    return new Uint32Array(program.memory.buffer, at, WIDTH * HEIGHT);
  };
}

// Runs the program in the player's language: its exit status.
export function run(program) {
  return program.suspension.promising(program.instance.exports.velmora_main)(japanese ? 0x0411 : 0x0409);
}
