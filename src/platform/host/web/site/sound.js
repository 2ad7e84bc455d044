// The program's sound: one wave at a time, at the game's own rate, faded
// when cut short, started by the player's first tap or key.
import { velmora } from './signals.js';
import { showSoundHint } from './layout.js';

// A sound cut short fades out over this long instead of stepping to zero.
const CUT_RAMP_SECONDS = 0.005;
// ... beginning this much after the output buffer still to be heard.
const CUT_LEAD_SECONDS = 0.02;

let audio = null;
let output = null;
let playing = null; // { source, gain } of the sound playing
const buffers = new Map(); // the program's wave in memory -> its AudioBuffer, or null

try {
  // The game's own rate: its 22,050 Hz waves play without resampling.
  audio = new AudioContext({ sampleRate: 22050 });
  output = audio.createGain();
  output.connect(audio.destination);
  velmora.audio = { context: audio, output };
} catch (e) {
  audio = null;
}

export const hasSound = () => audio !== null;

// The browser lets sound start once the player has tapped or pressed a key.
let allowed = false;
export function soundStateChanged() {
  if (audio && audio.state === 'running') allowed = true;
  showSoundHint(audio !== null && !allowed);
}
export function startSound() {
  if (audio && !allowed) audio.resume().then(soundStateChanged, () => {});
}

// A running context renders and resamples silence all the time (about as
// much processor time as the whole rally): after a while with no sound it
// is suspended, and the next sound resumes it.
// The context's state changes only once the audio thread has done it, so
// a sound that starts while the suspension is on its way must resume the
// context all the same: `suspended` is what the page asked for last.
const SILENCE_BEFORE_SUSPEND_MS = 2000;
let silenceTimer = 0;
let suspended = false;
function soundEnded() {
  clearTimeout(silenceTimer);
  silenceTimer = setTimeout(() => {
    silenceTimer = 0;
    if (playing || fading || audio.state !== 'running') return;
    suspended = true;
    audio.suspend().catch(() => {});
  }, SILENCE_BEFORE_SUSPEND_MS);
}
function soundStarts() {
  clearTimeout(silenceTimer);
  silenceTimer = 0;
  if (!allowed || (!suspended && audio.state === 'running')) return;
  suspended = false;
  audio.resume().catch(() => {});
}

// One sound at a time. A sound cut short (stopped, or followed by another)
// fades out, and what it played before stays as it was. The fade is set a
// little ahead of the context's clock, by as much as the audio thread may
// render before it takes the change (its output buffer, and more on a busy
// machine): a fade set for a moment already rendered would begin late, or
// step to silence. The next sound waits until the fade has ended, told by
// the old source's end, since no time set here can say when that is.
let fading = null; // the source fading out
let waiting = null; // the sound to start once it has faded

if (audio)
  audio.onstatechange = () => {
    soundStateChanged();
    if (audio.state === 'running' && !playing && !fading && !silenceTimer) soundEnded();
  };

function le16(b, at) {
  return b[at] | (b[at + 1] << 8);
}
function le32(b, at) {
  return (b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (b[at + 3] << 24)) >>> 0;
}

// The format and the samples of a RIFF WAVE file, as far as its chunks hold.
function waveChunks(bytes) {
  let format = null;
  let data = null;
  for (let at = 12; at + 8 <= bytes.length; ) {
    const id = String.fromCharCode(...bytes.subarray(at, at + 4));
    const size = le32(bytes, at + 4);
    const body = at + 8;
    if (size > bytes.length - body) return {};
    if (id === 'fmt ' && size >= 16) {
      format = { tag: le16(bytes, body), channels: le16(bytes, body + 2), rate: le32(bytes, body + 4), bits: le16(bytes, body + 14) };
    } else if (id === 'data') {
      data = bytes.subarray(body, body + size);
    }
    at = body + size + (size & 1);
  }
  return { format, data };
}

// PCM WAVE, 8 or 16 bits, mono or more channels: an AudioBuffer at its own rate.
function decodeWave(bytes) {
  const { format, data } = waveChunks(bytes);
  if (!format || !data || format.tag !== 1 || format.channels < 1 || (format.bits !== 8 && format.bits !== 16)) return null;
  const step = (format.bits / 8) * format.channels;
  const frames = Math.floor(data.length / step);
  if (frames === 0) return null;
  // A wave at a whole fraction of the output rate (11,025 Hz) holds each
  // sample that many times, the same in every browser; others the browser
  // resamples.
  const hold = audio.sampleRate % format.rate === 0 ? audio.sampleRate / format.rate : 1;
  const buffer = audio.createBuffer(format.channels, frames * hold, format.rate * hold);
  for (let c = 0; c < format.channels; ++c) {
    const out = buffer.getChannelData(c);
    for (let i = 0; i < frames; ++i) {
      const at = i * step + (c * format.bits) / 8;
      const v = format.bits === 8 ? (data[at] - 128) / 128 : ((data[at] | (data[at + 1] << 8)) << 16 >> 16) / 32768;
      out.fill(v, i * hold, (i + 1) * hold);
    }
  }
  return buffer;
}

function cut() {
  const entry = playing;
  playing = null;
  if (!entry) return;
  if (entry === waiting) {
    waiting = null;
    return;
  }
  const t = audio.currentTime + (audio.baseLatency || 0) + CUT_LEAD_SECONDS;
  entry.gain.gain.setValueAtTime(1, t);
  entry.gain.gain.linearRampToValueAtTime(0, t + CUT_RAMP_SECONDS);
  entry.source.stop(t + CUT_RAMP_SECONDS);
  fading = entry.source;
}

function begin(entry) {
  entry.source.onended = () => {
    if (playing === entry) playing = null;
    if (fading === entry.source) {
      fading = null;
      const next = waiting;
      waiting = null;
      if (next) begin(next);
    }
    if (!playing && !fading) soundEnded();
  };
  entry.source.start();
}

// The program's wave of size bytes at ptr in memory (once or looped), or
// with no wave the sound cut: 1 where it plays, 0 where it cannot.
export function play(memory, ptr, size, loop) {
  if (!audio) return 0;
  if (!ptr) {
    cut();
    return 1;
  }
  let buffer = buffers.get(ptr);
  if (buffer === undefined) {
    buffer = decodeWave(new Uint8Array(memory.buffer, ptr, size).slice());
    buffers.set(ptr, buffer);
  }
  if (!buffer) return 0;
  cut();
  const source = audio.createBufferSource();
  source.buffer = buffer;
  source.loop = !!loop;
  const gain = audio.createGain();
  source.connect(gain).connect(output);
  playing = { source, gain };
  if (fading) waiting = playing;
  else begin(playing);
  soundStarts();
  return 1;
}

// The program has ended: its sound with it.
export function stopSound() {
  if (playing) cut();
}
