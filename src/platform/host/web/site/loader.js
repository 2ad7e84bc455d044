// Loading: the site's files into the module's file tree, the module itself
// and how its waits suspend it, and the program's arguments.
import { fetchBytes } from './files.js';
import { offerLastMatch, programArguments } from './replay.js';

const REQUIRED = new Set(['velmora.res', 'glyphs.bin']);

// The program's waits suspend the whole module: through JSPI where the
// browser has it, else (or with ?asyncify in the address, for the tests and
// a player's report) through the module built with Asyncify and its glue,
// both fetched only then.
function suspensionWanted() {
  const jspi = typeof WebAssembly.Suspending === 'function' && typeof WebAssembly.promising === 'function';
  return !jspi || new URLSearchParams(location.search).has('asyncify');
}
const jspiSuspension = () => ({
  figures: { kind: 'jspi' },
  suspending: (f) => new WebAssembly.Suspending(f),
  promising: (f) => WebAssembly.promising(f),
});

// Each file of the site's list under "site/".
async function loadSiteFile(tree, name) {
  try {
    tree.files.set(`site/${name}`, await fetchBytes(name));
  } catch (e) {
    // A missing round file or help page is the game's to handle, as on Windows.
    if (REQUIRED.has(name)) throw e;
    console.warn(`not loaded: ${e.message}`);
  }
}

// The waves are not needed for the first picture: the page fetches them after it.
const isWave = (name) => name.endsWith('.flac');

// The compiled module, the program's arguments and its suspension, once
// every file it needs is in the tree, and the site's waves to fetch after
// the first picture; throws where one could not be loaded.
export async function loadProgram(tree) {
  const fallback = suspensionWanted();
  let suspension = jspiSuspension();
  const list = await (await fetch('files.json')).json();
  const loaded = list.filter((name) => !isWave(name)).map((name) => loadSiteFile(tree, name));
  tree.restoreKept();
  offerLastMatch(tree);
  const glue = fallback ? import('./asyncify.js').then((m) => (suspension = m.asyncify())) : null;
  const name = fallback ? 'velmora-asyncify.wasm' : 'velmora.wasm';
  const [module, args] = await Promise.all([WebAssembly.compileStreaming(fetch(name)), programArguments(tree), glue, ...loaded]);
  return { module, args, suspension, waves: list.filter(isWave) };
}
