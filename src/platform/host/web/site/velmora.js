// The page's side of Velmora in the browser, its entry: loads the site's
// files into the module's file system, runs the game, and gives its driver
// the clock, the waits, the canvas, pointer and key input, one sound at a
// time and new tabs (each in a module of its own, imported here). The game
// that ends, and a replay to play, start the program again in the page.
import { firstPicture, velmora } from './signals.js';
import { canvas, placeCanvas } from './layout.js';
import { ended, fail, notice } from './messages.js';
import './input.js';
import './launch.js';
import { loadWaves, soundStateChanged, stopSound } from './sound.js';
import { FetchError, fetchBytes, makeFileTree } from './files.js';
import { offerEachLastMatch, programArguments, setReplayPlayer } from './replay.js';
import { loadProgram } from './loader.js';
import { attach, makeProgram, run } from './program.js';
import { abandonWaits } from './waits.js';
import { words } from './words.js';

const tree = makeFileTree(() => localStorage);
offerEachLastMatch(tree);
tree.notKept = (p, e) => notice(/quota/i.test(`${e.name} ${e.message}`) ? words.storageFull : words.notKept(e.message));
velmora.readFile = (p) => tree.readText(p);
placeCanvas();

// What could not be loaded, in the player's words.
function loadFailure(e) {
  if (!(e instanceof FetchError)) return words.notStarted(e.message);
  return e.status ? words.noFile(e.file, e.why) : words.notFetched(e.file, e.why);
}

// The module compiled, and the program's first arguments; null where the
// page could not load them, having said why with a way to try again.
async function load() {
  try {
    return await loadProgram(tree);
  } catch (e) {
    fail(loadFailure(e), { label: words.tryAgain, action: () => start() });
    return null;
  }
}

let loaded = null;
let running = null; // the program running now

// The module made a program again: where its waits suspend through the
// fallback, with glue of its own.
async function newProgram(args, first) {
  const suspension = first ? loaded.suspension : loaded.suspension.figures.kind === 'jspi' ? loaded.suspension : (await import('./asyncify.js')).asyncify();
  const program = makeProgram(tree, args, suspension);
  try {
    attach(program, await WebAssembly.instantiate(loaded.module, program.imports));
  } catch (e) {
    fail(words.notStarted(e.message), { label: words.tryAgain, action: () => start() });
    return null;
  }
  return program;
}

const playAgain = () => ({ label: words.playAgain, action: () => startAgain(null) });

async function runProgram(program) {
  running = program;
  ++velmora.starts;
  velmora.frames = 0;
  velmora.state = 'running';
  soundStateChanged();
  canvas.focus();
  let status;
  try {
    status = await run(program);
  } catch (e) {
    if (running !== program) return;
    stopSound();
    fail(words.stopped(e.message), playAgain());
    return;
  }
  if (running !== program) return;
  velmora.state = 'ended';
  stopSound();
  if (status === 2) fail(words.noData, playAgain());
  else ended(words.ended, playAgain());
}

// The program once more, with this replay to play or none (null), in
// place of the one running: that one is left in its wait for good.
let generation = 0; // of the starts again: a later one wins
async function startAgain(replay) {
  const mine = ++generation;
  abandonWaits();
  stopSound();
  running = null;
  velmora.state = 'loading';
  const args = await programArguments(tree, replay);
  if (mine !== generation) return;
  const program = await newProgram(args, false);
  if (program && mine === generation) runProgram(program);
}

// Registered once the page has everything, so that the worker's own
// fetches come from the browser's cache instead of the network.
function keepForOffline() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('sw.js').catch((e) => console.warn(`not kept for offline play: ${e.message}`));
}

async function start() {
  if (typeof WebAssembly !== 'object') {
    fail(words.noWebAssembly);
    return;
  }
  velmora.state = 'loading';
  loaded = await load();
  if (!loaded) return;
  setReplayPlayer(startAgain);
  if (!tree.hasStorage()) notice(words.noStorage);
  const program = await newProgram(loaded.args, true);
  if (!program) return;
  // The sound follows the first picture, which does not wait for it; then
  // the service worker keeps the release for the next visit, offline too.
  firstPicture.then(async () => {
    document.getElementById('loading').hidden = true;
    const came = await loadWaves(loaded.waves, fetchBytes);
    // A wave that did not come is said: the game plays on without it.
    const missing = came ? loaded.waves.filter((name, i) => !came[i]) : [];
    if (missing.length) notice(words.optionalMissing(missing.join(', ')));
    keepForOffline();
  });
  runProgram(program);
}

start();
