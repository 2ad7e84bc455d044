// The sound the page plays, tapped after its output at the page's own rate,
// against the WAVE files the game embeds: the waves the page decodes from
// the site's FLAC files, the menu tune as the menu opens, START over it on
// its frame with the tune's fade under it, the output stopped a moment after
// the last sound and the next one played whole, the tune started once its
// file comes where the menu opened before, and the tune stopped in a hidden
// tab.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import {
  RATE, START_BUTTON, answered, decodesEveryWave, findIn, firstSound, hear, heardSamples, openPage, pointers, readWave,
  runOfWave, same, servedToBrowser, tapOutput, toMenu,
} from './lib.mjs';

// A sound cut short fades out over 5 ms, under the next one.
const FADE = Math.round(0.005 * RATE);
// The fade's sums differ from the test's by a float's rounding.
const NEAR = 1e-6;

const session = servedToBrowser();

// Where the page cannot have its mixer (no AudioWorklet outside a secure
// context, or its module not loaded) it plays by buffer sources.
async function withoutMixer(page) {
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  page.on('request', (r) => (r.url().endsWith('/mixer.js') ? r.abort() : r.continue()));
}

it('decodes every wave of the site sample for sample as its WAVE file', decodesEveryWave(session));

// The starts and stops the page sends to its mixer, in order.
const mixerMessages = (page) =>
  page.evaluateOnNewDocument(() => {
    window.mixerMessages = [];
    const post = MessagePort.prototype.postMessage;
    MessagePort.prototype.postMessage = function (m, ...rest) {
      if (m && m.seq !== undefined) window.mixerMessages.push(m.stop ? 'stop' : `play ${m.play}`);
      return post.call(this, m, ...rest);
    };
  });

describe('a sound over another', () => {
  for (const [how, before] of [['mixed on the audio thread', mixerMessages], ['by buffer sources', withoutMixer]]) {
    it(`starts START on its frame over the menu tune's fade, ${how}`, async (t) => {
      const tune = readWave('menu.wav');
      const start = readWave('start.wav');
      const page = await openPage(session.browser, session.server.url, { before });
      try {
        assert.equal(await page.evaluate(() => window.velmora.audio.context.sampleRate), RATE);
        await tapOutput(page);
        await toMenu(page, pointers.mouse);
        await page.waitForFunction(() => window.velmora.audio.wave('menu.flac'));
        await hear(page, RATE); // a second of the tune
        await answered(page, () => page.keyboard.press('Enter'));
        // START, and half a second for the audio thread to take it.
        await hear(page, start.length + RATE / 2);
        const heard = await heardSamples(page);

        // The tune from where the tap first hears it (its beginning, unless the
        // menu opened before the tap did).
        const run = runOfWave(heard, tune);
        assert.ok(run, 'the tune is not heard as its wave runs');
        const { at: tuneAt, offset } = run;
        // START where it runs as its wave after its first milliseconds, over
        // which the tune fades.
        const after = findIn(heard, tuneAt + FADE, start.subarray(FADE), 512);
        assert.ok(after >= 0, 'START is not heard as its wave runs');
        const startAt = after - FADE;
        assert.ok(startAt - tuneAt >= RATE, `only ${startAt - tuneAt} samples of the tune before START`);
        // No gap: the tune at its full level up to START's first sample.
        assert.ok(run.end >= startAt, `the tune stops ${startAt - run.end} samples before START`);
        // The fade under START: the tune under a gain that falls from nearly 1
        // (a fade, not a step) and never rises, gone after its 5 ms.
        let gain = 1;
        let first = true;
        for (let k = 0; k < FADE; ++k) {
          const was = tune[(offset + startAt + k - tuneAt) % tune.length];
          const under = heard[startAt + k] - start[k];
          if (Math.abs(was) <= 0.01) {
            assert.ok(Math.abs(under) <= Math.abs(was) + NEAR, `${under} under START where the tune had ${was}`);
            continue;
          }
          const g = under / was;
          assert.ok(g >= -NEAR && g <= gain + NEAR, `the fade's gain ${g} after ${gain}, ${k} samples into START`);
          if (first) assert.ok(g > 0.9, `the cut steps down to a gain of ${g}`);
          first = false;
          gain = g;
        }
        assert.ok(!first && gain < 0.2, `the fade ends at a gain of ${gain}`);
        // After the fade, START sample for sample, then silence.
        const played = heard.subarray(startAt + FADE, startAt + start.length);
        assert.equal(played.length, start.length - FADE, 'START is cut short');
        const differing = played.reduce((n, v, i) => n + (same(v, start[FADE + i]) ? 0 : 1), 0);
        assert.equal(differing, 0, 'samples of START differ from its wave');
        assert.equal(firstSound(heard, startAt + start.length), heard.length, 'sound after START ended');
        // The program stops the tune just before it starts START: the mixer
        // gets START alone, since the audio thread may render between two
        // messages, which would fade the tune out before START begins.
        if (before === mixerMessages)
          assert.deepEqual((await page.evaluate(() => window.mixerMessages)).slice(-2), ['play menu.flac', 'play start.flac']);
        const starts = await page.evaluate(() => window.velmora.audio.starts.map((s) => Math.round((s.at - s.asked) * 1e4) / 10));
        t.diagnostic(`sounds started (ms after they were asked for): ${starts.join(', ')}`);
      } finally {
        await page.close();
      }
    });
  }
});

it('stops its output a moment after the last sound and plays the next sound whole', async () => {
  const page = await openPage(session.browser, session.server.url);
  try {
    await tapOutput(page);
    await toMenu(page, pointers.mouse);
    await page.waitForFunction(() => window.velmora.audio.wave('menu.flac'));
    // START's sound, then a rally that has not begun: no sound.
    await answered(page, () => page.keyboard.press('Enter'));
    // (Bounded: a page that never stops its output would otherwise be waited for as long as any step.)
    await page.waitForFunction(() => window.velmora.audio.context.state === 'suspended', { timeout: 60000 });
    const quietFrom = await page.evaluate(() => window.tapped.blocks.length * 128);
    // The round's sound, with the output started again for it.
    await answered(page, () => pointers.mouse.tap(page, START_BUTTON));
    await page.waitForFunction(() => window.velmora.audio.quiet());
    const heard = await heardSamples(page);
    const wave = readWave('pause.wav');
    const run = runOfWave(heard.subarray(quietFrom), wave);
    assert.ok(run, 'no sound heard after the output stopped');
    assert.equal(run.offset, firstSound(wave), 'the sound does not start from its beginning');
    assert.equal(run.end - run.at, wave.length - run.offset, 'the sound is cut short');
  } finally {
    await page.close();
  }
});

it('starts the menu tune once its file comes, where the menu opened before it', async () => {
  const tune = readWave('menu.wav');
  let release;
  const held = new Promise((resolve) => (release = resolve));
  // The tune's file held back until the menu shows.
  const holdTune = async (p) => {
    await p.setBypassServiceWorker(true);
    await p.setRequestInterception(true);
    p.on('request', (r) => (r.url().endsWith('/menu.flac') ? held.then(() => r.continue()) : r.continue()));
  };
  const page = await openPage(session.browser, session.server.url, { before: holdTune });
  try {
    await tapOutput(page);
    await toMenu(page, pointers.mouse);
    await hear(page, RATE / 4);
    const before = await heardSamples(page);
    assert.equal(firstSound(before), before.length, 'sound before the tune came');
    release();
    await page.evaluate(() => window.velmora.audio.wave('menu.flac'));
    await hear(page, RATE);
    const run = runOfWave(await heardSamples(page), tune);
    assert.ok(run, 'the tune is not heard as its wave runs');
    assert.equal(run.offset, firstSound(tune), 'the tune does not start from its beginning');
    assert.ok(run.end - run.at >= RATE / 2, `only ${run.end - run.at} samples of the tune`);
  } finally {
    release();
    await page.close();
  }
});

it('stops the tune while the tab is hidden and goes on with it when shown', async () => {
  const tune = readWave('menu.wav');
  const page = await openPage(session.browser, session.server.url);
  const show = (hidden) =>
    page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  try {
    await tapOutput(page);
    await toMenu(page, pointers.mouse);
    await page.waitForFunction(() => window.velmora.audio.wave('menu.flac'));
    await hear(page, RATE / 2);
    const hiddenAt = await page.evaluate(() => window.tapped.frames());
    await show(true);
    await page.waitForFunction((n) => window.velmora.audio.context.state === 'suspended' || window.tapped.frames() >= n, {}, hiddenAt + RATE);
    assert.equal(await page.evaluate(() => window.velmora.audio.context.state), 'suspended', 'the tune plays on in a hidden tab');
    const stoppedAt = await page.evaluate(() => window.tapped.blocks.length * 128);
    await show(false);
    await page.waitForFunction(() => window.velmora.audio.context.state === 'running');
    await hear(page, RATE / 2);
    const heard = await heardSamples(page);
    // One run of the tune through the hidden time, with nothing lost or repeated.
    const run = runOfWave(heard, tune);
    assert.ok(run, 'the tune is not heard as its wave runs');
    assert.ok(run.end - stoppedAt >= RATE / 2, `the tune ran on for ${run.end - stoppedAt} samples after the tab was shown`);
  } finally {
    await page.close();
  }
});
