// The module's files: the site's under "site/", read only; the program's own
// data folder (XDG_DATA_HOME) is "data/", whose files the page keeps in local
// storage (the last match's replay, as the desktop programs keep theirs in a
// file); anything else the program writes lives as long as the page.

export const DATA = 'data';
const KEPT = 'velmora:';

export const parentOf = (p) => (p.includes('/') ? p.slice(0, p.lastIndexOf('/')) : '');
const kept = (p) => p.startsWith(`${DATA}/`);

export function toBase64(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
}
export const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

export async function fetchBytes(name) {
  const response = await fetch(name);
  if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
  return new Uint8Array(await response.arrayBuffer());
}

// The file tree the module sees, kept in the storage getStorage() gives
// (local storage on the page; a getter, since reading it may throw).
// onKept(path) is told of each file of the data folder that changed.
export function makeFileTree(getStorage) {
  const tree = {
    files: new Map(), // path -> Uint8Array
    folders: new Set(['', '.', 'site', 'replay']),
    onKept: null,
    // A file of the data folder as it is now goes to the storage, or leaves
    // it; a full or refused storage only costs the kept copy.
    keep(p) {
      if (!kept(p)) return;
      if (tree.onKept) tree.onKept(p);
      try {
        if (tree.files.has(p)) getStorage().setItem(KEPT + p, toBase64(tree.files.get(p)));
        else getStorage().removeItem(KEPT + p);
      } catch (e) {
        console.warn(`not kept in local storage: ${p} (${e.message})`);
      }
    },
    restoreKept: () => restoreKept(tree, getStorage),
    readText(p) {
      const data = tree.files.get(p);
      return data ? new TextDecoder().decode(data) : null;
    },
  };
  return tree;
}

// The data folder's files as the storage kept them, with their folders.
function restoreKept(tree, getStorage) {
  let storage;
  try {
    storage = getStorage();
  } catch {
    return;
  }
  for (let i = 0; i < storage.length; ++i) {
    const key = storage.key(i);
    if (!key.startsWith(KEPT + DATA + '/')) continue;
    const p = key.slice(KEPT.length);
    try {
      tree.files.set(p, fromBase64(storage.getItem(key)));
    } catch {
      continue;
    }
    for (let f = parentOf(p); f && !tree.folders.has(f); f = parentOf(f)) tree.folders.add(f);
  }
}
