// The page's side of Velmora in the browser, its entry: loads the site's
// files into the module's file system, runs the game, and gives its driver
// the clock, the waits, the canvas, pointer and key input, one sound at a
// time and new tabs (each in a module of its own, imported here).
import { firstPicture, velmora } from './signals.js';
import { canvas, placeCanvas } from './layout.js';
import { ended, fail } from './messages.js';
import './input.js';
import { loadWaves, soundStateChanged, stopSound } from './sound.js';
import { fetchBytes, makeFileTree } from './files.js';
import { offerEachLastMatch } from './replay.js';
import { loadProgram } from './loader.js';
import { attach, makeProgram, run } from './program.js';

const tree = makeFileTree(() => localStorage);
offerEachLastMatch(tree);
velmora.readFile = (p) => tree.readText(p);
placeCanvas();

async function instantiate() {
  let loaded;
  try {
    loaded = await loadProgram(tree);
  } catch (e) {
    fail(`Velmora could not be loaded (${e.message}). Check the connection and reload the page.`);
    return null;
  }
  const program = makeProgram(tree, loaded.args, loaded.suspension);
  let instance;
  try {
    instance = await WebAssembly.instantiate(loaded.module, program.imports);
  } catch (e) {
    fail(`Velmora could not be started (${e.message}).`);
    return null;
  }
  attach(program, instance);
  // The sound follows the first picture, which does not wait for it.
  firstPicture.then(() => loadWaves(loaded.waves, fetchBytes));
  return program;
}

async function start() {
  if (typeof WebAssembly !== 'object') {
    fail('This browser cannot run WebAssembly, which Velmora needs.');
    return;
  }
  const program = await instantiate();
  if (!program) return;
  velmora.state = 'running';
  soundStateChanged();
  canvas.focus();
  try {
    const status = await run(program);
    velmora.state = 'ended';
    if (status === 2) fail('Velmora could not read its own data. Reload the page.');
    else ended();
    stopSound();
  } catch (e) {
    fail(`Velmora stopped with an error (${e.message}). Reload the page.`);
  }
}

start();
