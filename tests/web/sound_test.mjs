// The sound the page plays, tapped after its output at the page's own rate,
// against the WAVE files the game embeds: the menu tune as the menu opens,
// cut by START with its short fade, and START itself.
import assert from 'node:assert/strict';
import { it } from 'node:test';
import {
  RATE, answered, findIn, firstSound, hear, heardSamples, openPage, pointers, readWave, runOfWave, same,
  servedToBrowser, tapOutput, toMenu,
} from './lib.mjs';

// A sound cut short fades out over 5 ms.
const FADE = 0.005 * RATE;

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
    const heard = await heardSamples(page);

    // The tune from where the tap first hears it (its beginning, unless the
    // menu opened before the tap did) up to the cut.
    const run = runOfWave(heard, tune);
    assert.ok(run, 'the tune is not heard as its wave runs');
    const { at: tuneAt, offset, end: cut } = run;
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
