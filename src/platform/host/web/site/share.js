// A match shared by a link: the page's address whose fragment holds the
// last match's replay, compressed (deflate) and in base64url, given to the
// system's share sheet on a phone or tablet, else copied; an address with
// such a fragment plays its match from the first frame.
import { offerText } from './messages.js';
import { words } from './words.js';

const FRAGMENT = 'match=';
export const SHARED_NAME = 'shared-match.vrp';
const shareButton = document.getElementById('share-match');
shareButton.title = words.shareMatch;
shareButton.setAttribute('aria-label', words.shareMatch);

const canCompress = () => typeof CompressionStream === 'function' && typeof DecompressionStream === 'function';

// All a stream gives until it ends or fails: a cut or damaged link gives
// what came before the damage, which the program then refuses with its own
// words, as it does a damaged file.
async function drain(stream) {
  const parts = [];
  const reader = stream.getReader();
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
    }
  } catch (e) {
    console.warn(`the shared match is damaged: ${e.message}`);
  }
  const all = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  parts.reduce((at, p) => (all.set(p, at), at + p.length), 0);
  return all;
}

function toBase64Url(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// The bytes of base64url text, as far as it is whole.
function fromBase64Url(text) {
  const plain = text.replace(/-/g, '+').replace(/_/g, '/').replace(/[^A-Za-z0-9+/]/g, '');
  const whole = plain.slice(0, plain.length - (plain.length % 4 === 1 ? 1 : 0));
  return Uint8Array.from(atob(whole + '='.repeat((4 - (whole.length % 4)) % 4)), (c) => c.charCodeAt(0));
}

async function compress(bytes) {
  return drain(new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw')));
}

// The address that plays this replay: the page's own, without its query.
export async function shareAddress(bytes) {
  const url = new URL(location.href);
  url.search = '';
  url.hash = FRAGMENT + toBase64Url(await compress(bytes));
  return url.href;
}

// The shared match of the page's address as a replay { name, bytes }, or
// undefined where the address has none.
export async function matchInAddress() {
  const hash = location.hash.slice(1);
  if (!hash.startsWith(FRAGMENT)) return undefined;
  let compressed;
  try {
    compressed = fromBase64Url(hash.slice(FRAGMENT.length));
  } catch (e) {
    compressed = new Uint8Array(0);
  }
  const bytes = canCompress() ? await drain(new Blob([compressed]).stream().pipeThrough(new DecompressionStream('deflate-raw'))) : compressed;
  return { name: SHARED_NAME, bytes };
}

// Copies text where the page may: the clipboard, else the selected text of
// a field (a frame of another site may be refused the clipboard).
async function copy(text, field) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    field.select();
    try {
      return document.execCommand('copy');
    } catch {
      return false;
    }
  }
}

// The share button, there while a last match is kept.
let lastMatch = null;
export function offerShare(bytes) {
  lastMatch = bytes;
  shareButton.hidden = !bytes || !canCompress();
}

shareButton.addEventListener('click', async (e) => {
  e.currentTarget.blur();
  if (!lastMatch) return;
  const address = await shareAddress(lastMatch);
  const touch = window.matchMedia('(pointer: coarse)').matches;
  if (touch && typeof navigator.share === 'function') {
    try {
      await navigator.share({ title: 'Velmora', text: words.shareText, url: address });
      return;
    } catch (error) {
      // The player closed the sheet: nothing more to do.
      if (error.name === 'AbortError') return;
    }
  }
  offerText(words.shareCopy, address, words.close);
  const field = document.getElementById('message-field');
  if (await copy(address, field)) document.getElementById('message-text').textContent = words.shareCopied;
  field.select();
});
