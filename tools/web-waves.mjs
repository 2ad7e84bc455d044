// The browser build's compiled resources without the waves' samples: each
// WAVE resource becomes a short WAVE of its own format whose "file" chunk
// names the wave's FLAC file of the site (menu.wav: "menu.flac"), which the
// page loads after the first picture. The game still finds every wave by its
// resource and hands it to PlaySound; the page plays the FLAC file's samples.
//   node tools/web-waves.mjs <velmora.res> <out.res> <wave file>...
// Each WAVE resource is matched to the wave file of the same bytes.
import { readFileSync, writeFileSync } from 'node:fs';
import { basename } from 'node:path';

const [input, output, ...waveFiles] = process.argv.slice(2);
if (!output) {
  console.error('usage: node tools/web-waves.mjs <velmora.res> <out.res> <wave file>...');
  process.exit(2);
}
const waves = waveFiles.map((f) => ({ name: `${basename(f, '.wav')}.flac`, bytes: readFileSync(f) }));

const align4 = (n) => (n + 3) & ~3;

// A type or name of a resource header at `at`: an ordinal or a UTF-16 text;
// [value, where the next field begins].
function idAt(b, at) {
  if (b.readUInt16LE(at) === 0xffff) return [b.readUInt16LE(at + 2), at + 4];
  let end = at;
  while (b.readUInt16LE(end) !== 0) end += 2;
  return [b.toString('utf16le', at, end), end + 2];
}

function chunk(id, body) {
  const head = Buffer.alloc(8);
  head.write(id, 0, 'latin1');
  head.writeUInt32LE(body.length, 4);
  return Buffer.concat([head, body, Buffer.alloc(body.length & 1)]);
}

// The wave's "fmt " chunk, as it is.
function formatChunk(wave) {
  for (let at = 12; at + 8 <= wave.length; ) {
    const size = wave.readUInt32LE(at + 4);
    if (wave.toString('latin1', at, at + 4) === 'fmt ') return chunk('fmt ', wave.subarray(at + 8, at + 8 + size));
    at += 8 + size + (size & 1);
  }
  throw new Error('a wave without its format');
}

function stub(wave, name) {
  const body = Buffer.concat([Buffer.from('WAVE', 'latin1'), formatChunk(wave), chunk('file', Buffer.from(name, 'latin1'))]);
  const head = Buffer.alloc(8);
  head.write('RIFF', 0, 'latin1');
  head.writeUInt32LE(body.length, 4);
  return Buffer.concat([head, body]);
}

const res = readFileSync(input);
const parts = [];
const found = new Set();
for (let at = 0; at + 8 <= res.length; ) {
  const dataSize = res.readUInt32LE(at);
  const headerSize = res.readUInt32LE(at + 4);
  const header = res.subarray(at, at + headerSize);
  const data = res.subarray(at + headerSize, at + headerSize + dataSize);
  const [type] = idAt(res, at + 8);
  let entry = res.subarray(at, at + headerSize + align4(dataSize));
  if (type === 'WAVE') {
    const wave = waves.find((w) => w.bytes.equals(data));
    if (!wave) throw new Error(`${input}: a WAVE resource of ${dataSize} bytes is none of the wave files given`);
    found.add(wave.name);
    const body = stub(wave.bytes, wave.name);
    const newHeader = Buffer.from(header);
    newHeader.writeUInt32LE(body.length, 0);
    entry = Buffer.concat([newHeader, body, Buffer.alloc(align4(body.length) - body.length)]);
  }
  parts.push(entry);
  at += headerSize + align4(dataSize);
}
const unused = waves.filter((w) => !found.has(w.name)).map((w) => w.name);
if (unused.length) throw new Error(`${input}: no WAVE resource holds ${unused.join(', ')}`);
writeFileSync(output, Buffer.concat(parts));
