// The installed page opened with a file (the manifest's file handlers take
// .vrp files where the browser has them): the file plays as a dropped
// replay does, once the program shows its first picture; any other file is
// left alone, and the player is told.
import { firstPicture } from './signals.js';
import { notice } from './messages.js';
import { isReplay, playNow } from './replay.js';
import { words } from './words.js';

async function launched({ files }) {
  const handle = files && files[0];
  if (!handle) return;
  let file;
  let bytes;
  try {
    file = await handle.getFile();
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (e) {
    notice(words.unreadable(handle.name || (file && file.name) || '', e.message));
    return;
  }
  await firstPicture;
  if (!isReplay(bytes)) notice(words.notAReplay(file.name));
  else playNow({ name: file.name, bytes });
}

if ('launchQueue' in window) window.launchQueue.setConsumer(launched);
