// Replays: the last match's offered to be saved, a replay file dropped on
// the page or named in its address played, and the program's arguments.
import { DATA, fetchBytes, fromBase64, toBase64 } from './files.js';
import { notice } from './messages.js';

// The last match's replay, to be saved under a name of the player's and
// dropped on the page again.
const LAST_MATCH = `${DATA}/Velmora/last-match.vrp`;
const saveReplay = document.getElementById('save-replay');
saveReplay.addEventListener('click', (e) => e.currentTarget.blur());

// The link to save the last match, there while the data folder holds one.
export function offerLastMatch(tree) {
  const data = tree.files.get(LAST_MATCH);
  if (saveReplay.href.startsWith('blob:')) URL.revokeObjectURL(saveReplay.href);
  saveReplay.hidden = !data;
  saveReplay.href = data ? URL.createObjectURL(new Blob([data], { type: 'application/octet-stream' })) : '#';
}
export function offerEachLastMatch(tree) {
  tree.onKept = (p) => {
    if (p === LAST_MATCH) offerLastMatch(tree);
  };
}

// A replay file dropped on the page is played from the start: the page
// loads again with it, as the desktop programs start with --replay.
const DROPPED = 'velmora-dropped-replay';
window.addEventListener('dragover', (e) => {
  if (!e.dataTransfer || !Array.from(e.dataTransfer.types).includes('Files')) return;
  e.preventDefault();
  e.dataTransfer.dropEffect = 'copy';
});
window.addEventListener('drop', async (e) => {
  const file = e.dataTransfer && e.dataTransfer.files[0];
  if (!file) return;
  e.preventDefault();
  try {
    const bytes = new Uint8Array(await file.arrayBuffer());
    sessionStorage.setItem(DROPPED, JSON.stringify({ name: file.name, bytes: toBase64(bytes) }));
  } catch (error) {
    notice(`The replay ${file.name} could not be opened (${error.message}).`);
    return;
  }
  location.reload();
});

function droppedReplay() {
  try {
    const dropped = sessionStorage.getItem(DROPPED);
    if (!dropped) return null;
    sessionStorage.removeItem(DROPPED);
    const { name, bytes } = JSON.parse(dropped);
    return { name, bytes: fromBase64(bytes) };
  } catch (e) {
    console.warn(`the dropped replay is lost: ${e.message}`);
    return null;
  }
}

async function replayOfTheSite(address) {
  const url = new URL(address, location.href);
  const name = decodeURIComponent(url.pathname.slice(url.pathname.lastIndexOf('/') + 1)) || 'replay.vrp';
  const replay = { name, bytes: null };
  if (url.origin !== location.origin) console.warn(`not a file of the site: ${url}`);
  else {
    try {
      replay.bytes = await fetchBytes(url);
    } catch (e) {
      console.warn(`the replay could not be loaded: ${e.message}`);
    }
  }
  return replay;
}

// The program's arguments: a dropped replay, or ?replay=<a file of the
// site>, goes into "replay/" and is named by --replay; the program itself
// refuses a bad one and tells why. ?trace makes it write its trace to
// "trace.txt" at each match's end (for the tests, through velmora.readFile).
export async function programArguments(tree) {
  const args = ['velmora'];
  const query = new URLSearchParams(location.search);
  let replay = droppedReplay();
  if (!replay && query.has('replay')) replay = await replayOfTheSite(query.get('replay'));
  if (replay) {
    const name = replay.name.replace(/[/\\]/g, '_');
    if (replay.bytes) tree.files.set(`replay/${name}`, replay.bytes);
    args.push('--replay', `/replay/${name}`);
  }
  if (query.has('trace')) args.push('--trace', '/trace.txt');
  return args;
}
