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

// The site's files lie in the folder of its release, beside this module.
export const siteFile = (name) => new URL(name, import.meta.url);

// The response with each piece of its body counted by count(bytes) as it comes.
export function counted(response, count) {
  if (!count || !response.ok || !response.body) return response;
  const counter = new TransformStream({
    transform(piece, out) {
      count(piece.byteLength);
      out.enqueue(piece);
    },
  });
  const { status, statusText, headers } = response;
  return new Response(response.body.pipeThrough(counter), { status, statusText, headers });
}

// A file of the site's; what fails names the file, and the answer's status
// where the server gave one (else the connection failed).
export class FetchError extends Error {
  constructor(file, status, why) {
    super(`${file}: ${why}`);
    this.file = file;
    this.status = status;
    this.why = why;
  }
}
// A file of the site (a name, or an address) as bytes, counted as they come.
export async function fetchBytes(name, count) {
  let response;
  try {
    response = counted(await fetch(siteFile(name)), count);
    if (response.ok) return new Uint8Array(await response.arrayBuffer());
  } catch (e) {
    throw new FetchError(String(name), 0, e.message);
  }
  throw new FetchError(String(name), response.status, `${response.status} ${response.statusText}`.trim());
}

// The storage getStorage() gives, or null where the browser gives none: a
// browser with site data turned off may give null, or throw on the read.
function storageOf(getStorage) {
  try {
    return getStorage() || null;
  } catch {
    return null;
  }
}

// The file tree the module sees, kept in the storage getStorage() gives
// (local storage on the page; a getter, since reading it may throw).
// onKept(path) is told of each file of the data folder that changed, and
// notKept(path, error) of each that the storage refused: what it kept
// before stays, and the file itself lives on in the page.
export function makeFileTree(getStorage) {
  const tree = {
    files: new Map(), // path -> Uint8Array
    folders: new Set(['', '.', 'site', 'replay']),
    onKept: null,
    notKept: null,
    hasStorage: () => storageOf(getStorage) !== null,
    // A file of the data folder as it is now goes to the storage, or leaves it.
    keep(p) {
      if (!kept(p)) return;
      if (tree.onKept) tree.onKept(p);
      const storage = storageOf(getStorage);
      if (!storage) return;
      try {
        if (tree.files.has(p)) storage.setItem(KEPT + p, toBase64(tree.files.get(p)));
        else storage.removeItem(KEPT + p);
      } catch (e) {
        console.warn(`not kept in local storage: ${p} (${e.message})`);
        if (tree.notKept) tree.notKept(p, e);
      }
    },
    restoreKept: () => restoreKept(tree, storageOf(getStorage)),
    readText(p) {
      const data = tree.files.get(p);
      return data ? new TextDecoder().decode(data) : null;
    },
  };
  return tree;
}

// The data folder's files as the storage kept them, with their folders; a
// storage that cannot be read is as an empty one.
function restoreKept(tree, storage) {
  if (!storage) return;
  try {
    for (let i = 0; i < storage.length; ++i) {
      const key = storage.key(i);
      if (!key || !key.startsWith(KEPT + DATA + '/')) continue;
      const p = key.slice(KEPT.length);
      let data;
      try {
        data = fromBase64(storage.getItem(key));
      } catch {
        continue;
      }
      tree.files.set(p, data);
      for (let f = parentOf(p); f && !tree.folders.has(f); f = parentOf(f)) tree.folders.add(f);
    }
  } catch (e) {
    console.warn(`local storage not read: ${e.message}`);
  }
}
