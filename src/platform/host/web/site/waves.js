// The game's waves as samples at its own rate: a RIFF WAVE's chunks and
// PCM samples, and a FLAC file of the site's decoded sample for sample.

// The game's own rate: its 22,050 Hz waves play without resampling.
export const RATE = 22050;

const le16 = (b, at) => b[at] | (b[at + 1] << 8);
const le32 = (b, at) => (b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (b[at + 3] << 24)) >>> 0;

// The format, the samples and the site file named instead of them of a RIFF
// WAVE file, as far as its chunks hold.
export function waveChunks(bytes) {
  let format = null;
  let data = null;
  let file = null;
  for (let at = 12; at + 8 <= bytes.length; ) {
    const id = String.fromCharCode(...bytes.subarray(at, at + 4));
    const size = le32(bytes, at + 4);
    const body = at + 8;
    if (size > bytes.length - body) return {};
    if (id === 'fmt ' && size >= 16) {
      format = { tag: le16(bytes, body), channels: le16(bytes, body + 2), rate: le32(bytes, body + 4), bits: le16(bytes, body + 14) };
    } else if (id === 'data') {
      data = bytes.subarray(body, body + size);
    } else if (id === 'file') {
      file = String.fromCharCode(...bytes.subarray(body, body + size));
    }
    at = body + size + (size & 1);
  }
  return { format, data, file };
}

// Samples at the output's rate from a mono wave's n samples at `rate`: a
// wave at a whole fraction of it (11,025 Hz) holds each sample that many
// times, the same in every browser.
function atOutputRate(n, rate, sample) {
  const hold = RATE / rate;
  if (!Number.isInteger(hold) || n === 0) return null;
  const samples = new Float32Array(n * hold);
  for (let i = 0; i < n; ++i) samples.fill(sample(i), i * hold, (i + 1) * hold);
  return samples;
}

// PCM WAVE, mono, 8 or 16 bits: its samples at the output's rate, or null.
export function waveSamples({ format, data }) {
  if (!format || !data || format.tag !== 1 || format.channels !== 1 || (format.bits !== 8 && format.bits !== 16)) return null;
  const step = format.bits / 8;
  return atOutputRate(Math.floor(data.length / step), format.rate, (i) =>
    format.bits === 8 ? (data[i] - 128) / 128 : ((data[2 * i] | (data[2 * i + 1] << 8)) << 16 >> 16) / 32768);
}

// A FLAC file's rate, channels and bits (its STREAMINFO), or null.
function flacInfo(b) {
  if (b.length < 42 || String.fromCharCode(...b.subarray(0, 4)) !== 'fLaC' || (b[4] & 0x7f) !== 0) return null;
  return { rate: (b[18] << 12) | (b[19] << 4) | (b[20] >> 4), channels: ((b[20] >> 1) & 7) + 1, bits: (((b[20] & 1) << 4) | (b[21] >> 4)) + 1 };
}

// How the browsers give FLAC's integer samples as floats: Firefox divides
// by 2^(bits - 1); Chromium widens them to 16 bits and divides by 32,768
// below zero and by 32,767 above. Each wave is read back by the one under
// which every sample is a whole number.
const AS_DECODED = [(v, full) => v * full, (v, full) => ((v < 0 ? v * 32768 : v * 32767) * full) / 32768];
const whole = (x) => Math.abs(x - Math.round(x)) < 1e-3;

// A FLAC file of the game's as the samples its WAVE file gives: decoded at
// its own rate (no resampling), back to its integers, then as the WAVE.
export async function flacSamples(bytes) {
  const info = flacInfo(bytes);
  if (!info || info.channels !== 1 || (info.bits !== 8 && info.bits !== 16)) throw new Error('not a mono 8- or 16-bit FLAC file');
  const decoded = await new OfflineAudioContext(1, 1, info.rate).decodeAudioData(bytes.slice().buffer);
  if (decoded.sampleRate !== info.rate || decoded.numberOfChannels !== 1) throw new Error('decoded at another rate');
  const data = decoded.getChannelData(0);
  const full = 2 ** (info.bits - 1);
  const read = AS_DECODED.find((f) => data.every((v) => whole(f(v, full))));
  if (!read) throw new Error('not decoded sample for sample');
  return atOutputRate(data.length, info.rate, (i) => Math.round(read(data[i], full)) / full);
}
