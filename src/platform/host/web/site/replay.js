// Replays: the last match's offered to be saved and shared, a replay file
// dropped on the page, named in its address or held in a shared link's
// fragment played, and the program's arguments.
import { DATA, fetchBytes } from './files.js';
import { ask, notice } from './messages.js';
import { placeCanvas } from './layout.js';
import { matchInAddress, offerShare } from './share.js';
import { velmora } from './signals.js';
import { words } from './words.js';

// The last match's replay, to be saved under a name of the player's and
// dropped on the page again.
export const LAST_MATCH = `${DATA}/Velmora/last-match.vrp`;
const MAGIC = 'VLMRPLAY';
const saveReplay = document.getElementById('save-replay');
saveReplay.title = words.saveMatchTitle;
saveReplay.setAttribute('aria-label', words.saveMatch);
saveReplay.addEventListener('click', (e) => e.currentTarget.blur());

// The page's way to play a replay from its first frame: the program starts
// again with it (set by the entry).
let playReplay = null;
export function setReplayPlayer(play) {
  playReplay = play;
}

// The link to save the last match and the button to share it, there while
// the data folder holds one.
export function offerLastMatch(tree) {
  const data = tree.files.get(LAST_MATCH);
  if (saveReplay.href.startsWith('blob:')) URL.revokeObjectURL(saveReplay.href);
  saveReplay.hidden = !data;
  saveReplay.href = data ? URL.createObjectURL(new Blob([data], { type: 'application/octet-stream' })) : '#';
  offerShare(data || null);
  placeCanvas();
}
export function offerEachLastMatch(tree) {
  tree.onKept = (p) => {
    if (p === LAST_MATCH) offerLastMatch(tree);
  };
}

export const isReplay = (bytes) => bytes.length >= MAGIC.length && String.fromCharCode(...bytes.subarray(0, MAGIC.length)) === MAGIC;

// A replay the player chose to open to play from its first frame, in
// place of what runs.
export function playNow(replay) {
  if (playReplay) playReplay(replay);
}

// A replay to play from its first frame: at once where no game runs, else
// once the player says so.
export function offerReplay(replay) {
  if (!playReplay) return;
  if (velmora.state !== 'running') {
    playReplay(replay);
    return;
  }
  ask(words.askReplay(replay.name), [
    { label: words.playReplay, action: () => playReplay(replay) },
    { label: words.goOn, action: () => {} },
  ]);
}

// A file dropped on the page is taken only when it is a replay, which then
// plays from the start, as the desktop programs start with --replay; any
// other file is left alone.
window.addEventListener('dragover', (e) => {
  if (!e.dataTransfer || !Array.from(e.dataTransfer.types).includes('Files')) return;
  e.preventDefault();
  e.dataTransfer.dropEffect = 'copy';
});
window.addEventListener('drop', async (e) => {
  const file = e.dataTransfer && e.dataTransfer.files[0];
  if (!file) return;
  e.preventDefault();
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    notice(words.unreadable(file.name, error.message));
    return;
  }
  if (!isReplay(bytes)) notice(words.notAReplay(file.name));
  else offerReplay({ name: file.name, bytes });
});

// A shared match's address opened over the page itself changes only its
// fragment, which loads nothing: the match plays as a dropped one does.
window.addEventListener('hashchange', async () => {
  const replay = await matchInAddress();
  if (replay) offerReplay(replay);
});

// ?replay=<a file of the site's own folder>, as { name, bytes }: bytes null
// where it could not be fetched (the program then says it cannot open it);
// null where the address names no such file, which the player is told.
// The value of ?replay= as the address has it, for the player to see.
const rawReplayValue = () => (location.search.match(/[?&]replay=([^&]*)/) || ['', ''])[1];

async function replayOfTheSite(value, shown) {
  const folder = new URL('.', location.href);
  let url;
  let name;
  try {
    url = new URL(value, folder);
    name = decodeURIComponent(url.pathname.slice(url.pathname.lastIndexOf('/') + 1));
  } catch {
    notice(words.badReplayAddress(shown));
    return null;
  }
  if (!name) {
    notice(words.badReplayAddress(shown));
    return null;
  }
  if (url.origin !== folder.origin || !url.pathname.startsWith(folder.pathname) || url.search || url.hash) {
    notice(words.foreignReplay(shown));
    return null;
  }
  const replay = { name, bytes: null };
  try {
    replay.bytes = await fetchBytes(url);
  } catch (e) {
    console.warn(`the replay could not be loaded: ${e.message}`);
  }
  return replay;
}

// The program's arguments: a replay (the one given, else a shared match in
// the address's fragment or ?replay=<a file of the site>) goes into
// "replay/" and is named by --replay; the program itself refuses a bad one
// and tells why. ?trace makes it write its trace to "trace.txt" at each
// match's end (for the tests, through velmora.readFile).
export async function programArguments(tree, given = undefined) {
  const args = ['velmora'];
  const query = new URLSearchParams(location.search);
  let replay = given;
  if (replay === undefined) replay = await matchInAddress();
  if (replay === undefined && query.has('replay')) replay = await replayOfTheSite(query.get('replay'), rawReplayValue());
  if (replay) {
    const name = replay.name.replace(/[/\\]/g, '_');
    if (replay.bytes) tree.files.set(`replay/${name}`, replay.bytes);
    args.push('--replay', `/replay/${name}`);
  }
  if (query.has('trace')) args.push('--trace', '/trace.txt');
  return args;
}
