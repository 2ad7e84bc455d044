// Loading: the site's files into the module's file tree, the module itself
// and how its waits suspend it, and the program's arguments.
import { FetchError, fetchBytes } from './files.js';
import { notice } from './messages.js';
import { words } from './words.js';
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

// The site's list of its files; where it cannot be read, the files the
// program cannot start without, and the player is told.
async function siteList() {
  try {
    const list = JSON.parse(new TextDecoder().decode(await fetchBytes('files.json')));
    if (!Array.isArray(list) || !list.every((n) => typeof n === 'string' && n && !/[/\\]|^\.\.?$/.test(n)))
      throw new Error('not a list of file names');
    return list;
  } catch (e) {
    notice(words.badList(e.message));
    return [...REQUIRED];
  }
}

// Each file of the site's list under "site/": the name of one that could
// not be loaded, or null.
async function loadSiteFile(tree, name) {
  try {
    tree.files.set(`site/${name}`, await fetchBytes(name));
    return null;
  } catch (e) {
    // A missing round file or help page is the game's to handle, as on Windows.
    if (REQUIRED.has(name)) throw e;
    console.warn(`not loaded: ${e.message}`);
    return name;
  }
}

// The waves are not needed for the first picture: the page fetches them after it.
const isWave = (name) => name.endsWith('.flac');

async function compileModule(name) {
  let response;
  try {
    response = await fetch(name);
  } catch (e) {
    throw new FetchError(name, 0, e.message);
  }
  if (!response.ok) throw new FetchError(name, response.status, `${response.status} ${response.statusText}`.trim());
  return WebAssembly.compileStreaming(response);
}

// The compiled module, the program's arguments and its suspension, once
// every file it needs is in the tree, and the site's waves to fetch after
// the first picture; throws where one could not be loaded.
export async function loadProgram(tree) {
  const fallback = suspensionWanted();
  let suspension = jspiSuspension();
  const list = await siteList();
  const loaded = Promise.all(list.filter((name) => !isWave(name)).map((name) => loadSiteFile(tree, name)));
  tree.restoreKept();
  offerLastMatch(tree);
  const glue = fallback ? import('./asyncify.js').then((m) => (suspension = m.asyncify())) : null;
  const name = fallback ? 'velmora-asyncify.wasm' : 'velmora.wasm';
  const [module, args, , missing] = await Promise.all([compileModule(name), programArguments(tree), glue, loaded]);
  const notLoaded = missing.filter((n) => n);
  if (notLoaded.length) notice(words.optionalMissing(notLoaded.join(', ')));
  return { module, args, suspension, waves: list.filter(isWave) };
}
