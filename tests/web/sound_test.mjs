// The sound the page plays, tapped after its output at the page's own rate,
// against the WAVE files the game embeds: the menu tune as the menu opens,
// cut by START with its short fade, and START itself.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { it } from 'node:test';
import { SOURCE, answered, openPage, pointers, servedToBrowser, toMenu } from './lib.mjs';

const RATE = 22050;
// A sound cut short fades out over 5 ms.
const FADE = 0.005 * RATE;
// Samples are the same when they differ by no more than the rounding of a
// 32-bit float near 1 (a sound started a hair off its frame differs by 1e-13).
const ROUNDING = 2 ** -24;
const same = (a, b) => Math.abs(a - b) <= ROUNDING;

// A mono PCM WAVE file as samples in -1..1 at RATE: a wave at a whole
// fraction of it holds each sample that many times.
function readWave(name) {
  const b = readFileSync(join(SOURCE, 'res/sounds', name));
  let format;
  let data;
  for (let at = 12; at + 8 <= b.length; at += 8 + b.readUInt32LE(at + 4) + (b.readUInt32LE(at + 4) & 1)) {
    const id = b.toString('latin1', at, at + 4);
    if (id === 'fmt ') format = { channels: b.readUInt16LE(at + 10), rate: b.readUInt32LE(at + 12), bits: b.readUInt16LE(at + 22) };
    if (id === 'data') data = b.subarray(at + 8, at + 8 + b.readUInt32LE(at + 4));
  }
  assert.equal(format.channels, 1, name);
  const hold = RATE / format.rate;
  assert.ok(Number.isInteger(hold), `${name}: ${format.rate} Hz`);
  const count = data.length / (format.bits / 8);
  const samples = new Float32Array(count * hold);
  for (let i = 0; i < count; ++i)
    samples.fill(format.bits === 8 ? (data[i] - 128) / 128 : data.readInt16LE(2 * i) / 32768, i * hold, (i + 1) * hold);
  return samples;
}

// An AudioWorklet after the page's output node: every render quantum it
// hears, with the context's frame it was rendered for.
async function tapOutput(page) {
  await page.evaluate(async () => {
    const { context, output } = window.velmora.audio;
    const code = `registerProcessor('tap', class extends AudioWorkletProcessor {
      process(inputs) {
        const channel = inputs[0][0];
        this.port.postMessage({ frame: currentFrame, samples: channel ? channel.slice() : new Float32Array(128) });
        return true;
      }
    });`;
    await context.audioWorklet.addModule(URL.createObjectURL(new Blob([code], { type: 'text/javascript' })));
    const tap = new AudioWorkletNode(context, 'tap', { channelCount: 1, channelCountMode: 'explicit' });
    const blocks = [];
    tap.port.onmessage = (e) => blocks.push(e.data);
    output.connect(tap);
    tap.connect(context.destination);
    window.tapped = {
      blocks,
      frames: () => (blocks.length ? blocks[blocks.length - 1].frame + 128 : 0),
      // All it heard, as base64 of 32-bit floats. A quantum the audio thread
      // skips (it outputs silence when the page holds the graph's lock) moves
      // no sound on, so the quanta heard follow each other as the sounds run.
      take: () => {
        const all = new Float32Array(blocks.length * 128);
        blocks.forEach((b, i) => all.set(b.samples, i * 128));
        const bytes = new Uint8Array(all.buffer);
        let s = '';
        for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(s);
      },
    };
  });
}

// Waits until the tap has heard `count` frames past the context's present.
async function hear(page, count) {
  const at = await page.evaluate(() => Math.round(window.velmora.audio.context.currentTime * window.velmora.audio.context.sampleRate));
  await page.waitForFunction((n) => window.tapped.frames() >= n, {}, at + count);
}

const firstSound = (s, from = 0) => {
  for (let i = from; i < s.length; ++i) if (!same(s[i], 0)) return i;
  return s.length;
};

// The first place at or after `from` where the heard samples run as `wave`
// begins, for `length` samples.
function findIn(heard, from, wave, length) {
  for (let at = from; at + length <= heard.length; ++at) {
    let alike = true;
    for (let i = 0; i < length && alike; ++i) alike = same(heard[at + i], wave[i]);
    if (alike) return at;
  }
  return -1;
}

const session = servedToBrowser();

it('plays the menu tune and START sample for sample as their waves', async () => {
  const tune = readWave('menu.wav');
  const start = readWave('start.wav');
  const page = await openPage(session.browser, session.server.url);
  try {
    assert.equal(await page.evaluate(() => window.velmora.audio.context.sampleRate), RATE);
    await tapOutput(page);
    await toMenu(page, pointers.mouse);
    await hear(page, RATE); // a second of the tune
    await answered(page, () => page.keyboard.press('Enter'));
    // START, and half a second for the audio thread to take it.
    await hear(page, start.length + RATE / 2);
    const text = await page.evaluate(() => window.tapped.take());
    const raw = Buffer.from(text, 'base64');
    const heard = new Float32Array(raw.buffer, raw.byteOffset, raw.length / 4);

    // The tune from where the tap first hears it (its beginning, unless the
    // menu opened before the tap did) up to the cut.
    const tuneAt = firstSound(heard);
    const offset = tune.findIndex((v, i) => same(v, heard[tuneAt]) && tune.slice(i, i + 256).every((w, j) => same(w, heard[tuneAt + j])));
    assert.ok(offset >= 0, 'the tune is not heard as its wave runs');
    let cut = tuneAt;
    while (cut < heard.length && same(heard[cut], tune[offset + cut - tuneAt])) ++cut;
    assert.ok(cut - tuneAt >= RATE, `only ${cut - tuneAt} samples of the tune as the wave has them`);
    // START from its first sample to its last, after the fade (and the
    // silence the audio thread may take to hear of it), then silence.
    const startAt = findIn(heard, cut, start, 512);
    assert.ok(startAt >= 0, 'START is not heard after the cut, as its wave begins');
    // The fade: the tune under a gain that falls from nearly 1 (a fade, not
    // a step) and never rises, silent after its 5 ms.
    let gain = 1;
    let first = true;
    for (let i = cut; i < startAt; ++i) {
      const was = tune[offset + i - tuneAt];
      if (i - cut > FADE) assert.ok(same(heard[i], 0), `the tune still sounds ${i - cut} samples after the cut`);
      else if (Math.abs(was) > 0.01) {
        const g = heard[i] / was;
        assert.ok(g >= 0 && g <= gain + 1e-6, `the fade's gain ${g} after ${gain}, ${i - cut} samples after the cut`);
        if (first) assert.ok(g > 0.8, `the cut steps down to a gain of ${g}`);
        first = false;
        gain = g;
      }
    }
    const played = heard.subarray(startAt, startAt + start.length);
    assert.equal(played.length, start.length, 'START is cut short');
    const differing = played.reduce((n, v, i) => n + (same(v, start[i]) ? 0 : 1), 0);
    assert.equal(differing, 0, 'samples of START differ from its wave');
    assert.equal(firstSound(heard, startAt + start.length), heard.length, 'sound after START ended');
  } finally {
    await page.close();
  }
});
