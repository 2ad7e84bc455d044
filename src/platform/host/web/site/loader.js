// Loading: the site's files into the module's file tree, the module itself
// and how its waits suspend it, and the program's arguments, with the
// loading figure of the bytes come until the first picture.
import { FetchError, counted, fetchBytes, siteFile } from './files.js';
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

// The loading figure: what has come of the bytes the first picture needs.
const loading = document.getElementById('loading');
function progress(total) {
  let got = 0;
  const [bar, figure] = [loading.querySelector('progress'), loading.querySelector('output')];
  return (bytes) => {
    got += bytes;
    const percent = Math.min(100, Math.floor((100 * got) / Math.max(total, 1)));
    bar.value = percent;
    figure.textContent = `${percent} %`;
  };
}

const isName = (n) => typeof n === 'string' && n && !/[/\\]|^\.\.?$/.test(n);
const isSize = (n) => Number.isSafeInteger(n) && n >= 0;

// The site's list of its files with their sizes ({ files: [[name, bytes]],
// modules: { name: bytes } }); where it cannot be read, the files the
// program cannot start without, and the player is told.
async function siteList() {
  try {
    const list = JSON.parse(new TextDecoder().decode(await fetchBytes('files.json')));
    const files = list && list.files;
    if (!Array.isArray(files) || !files.every((f) => Array.isArray(f) && isName(f[0]) && isSize(f[1])))
      throw new Error('not a list of file names');
    return { files, modules: list.modules && typeof list.modules === 'object' ? list.modules : {} };
  } catch (e) {
    notice(words.badList(e.message));
    return { files: [...REQUIRED].map((n) => [n, 0]), modules: {} };
  }
}

// Each file of the site's list under "site/": the name of one that could
// not be loaded, or null.
async function loadSiteFile(tree, name, count) {
  try {
    tree.files.set(`site/${name}`, await fetchBytes(name, count));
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

async function compileModule(name, count) {
  let response;
  try {
    response = await fetch(siteFile(name));
  } catch (e) {
    throw new FetchError(name, 0, e.message);
  }
  if (!response.ok) throw new FetchError(name, response.status, `${response.status} ${response.statusText}`.trim());
  return WebAssembly.compileStreaming(counted(response, count));
}

// The compiled module, the program's arguments and its suspension, once
// every file it needs is in the tree, and the site's waves to fetch after
// the first picture; throws where one could not be loaded.
export async function loadProgram(tree) {
  const fallback = suspensionWanted();
  let suspension = jspiSuspension();
  const { files, modules } = await siteList();
  const name = fallback ? 'velmora-asyncify.wasm' : 'velmora.wasm';
  const first = files.filter(([file]) => !isWave(file));
  const count = progress(first.reduce((sum, [, bytes]) => sum + bytes, isSize(modules[name]) ? modules[name] : 0));
  const loaded = Promise.all(first.map(([file]) => loadSiteFile(tree, file, count)));
  tree.restoreKept();
  offerLastMatch(tree);
  const glue = fallback ? import('./asyncify.js').then((m) => (suspension = m.asyncify())) : null;
  const [module, args, , missing] = await Promise.all([compileModule(name, count), programArguments(tree), glue, loaded]);
  const notLoaded = missing.filter((n) => n);
  if (notLoaded.length) notice(words.optionalMissing(notLoaded.join(', ')));
  return { module, args, suspension, waves: files.map(([file]) => file).filter(isWave) };
}
