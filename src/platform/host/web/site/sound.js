// The program's sound: one wave at a time, at the game's own rate, started on
// its frame with the sound it cuts fading out under it, started by the
// player's first tap or key and stopped while the tab is hidden. The game's
// waves are files of the site (FLAC, fetched once the first picture shows,
// decoded sample for sample); a WAVE with its samples plays as it is.
import { velmora } from './signals.js';
import { showSoundHint } from './layout.js';
import { RATE, flacSamples, waveChunks, waveSamples } from './waves.js';

// Where the page has no AudioWorklet (outside a secure context) the sounds
// are buffer sources, each set to start this much after the output buffer
// still to be heard, since a start or fade set for a moment already rendered
// would begin late, or step to silence; the cut sound fades out from there.
const LEAD_SECONDS = 0.02;
// Its fade, as long as the mixer's: whole samples of 5 ms.
const FADE_SECONDS = Math.round(0.005 * RATE) / RATE;
// Start times kept for the figures: the latest ones.
const KEPT_STARTS = 512;

let audio = null;
let output = null;
try {
  audio = new AudioContext({ sampleRate: RATE });
  output = audio.createGain();
  output.connect(audio.destination);
} catch (e) {
  audio = null;
}

export const hasSound = () => audio !== null;

// ---- the context's state --------------------------------------------------

// The browser lets sound start once the player has tapped or pressed a key.
// Once it may, the page suspends the context whenever no sound needs it.
let allowed = false;
export function soundStateChanged() {
  if (audio && audio.state === 'running' && !allowed) {
    allowed = true;
    asked = 'running';
    if (!sounding) soundEnded();
  }
  showSoundHint(audio !== null && !allowed);
}
export function startSound() {
  if (audio && !allowed) audio.resume().then(soundStateChanged, () => {});
}

// A running context renders silence all the time, at 1 to 3 % of a core
// (a third of what the whole rally costs the browser besides): after a
// moment with no sound it is suspended, and the next sound resumes it. The
// moment outlasts the gaps between the puck's sounds in a rally, and a
// resumed context renders its first quantum as soon as a running one would
// (Chromium) or a few milliseconds later (Firefox), so only the pauses
// between rounds and a rally where nothing is hit go quiet. A hidden tab
// suspends it too, and showing it again resumes what played. The context's
// state changes only once the audio thread has done it, so `asked` is what
// the page asked for last.
const SILENCE_BEFORE_SUSPEND_MS = 500;
let silenceTimer = 0;
let sounding = false; // a sound plays or fades, as far as the page knows
let asked = audio ? audio.state : 'closed';
function settle() {
  if (!audio || !allowed) return;
  const run = !document.hidden && (sounding || silenceTimer !== 0);
  if (run === (asked === 'running')) return;
  asked = run ? 'running' : 'suspended';
  (run ? audio.resume() : audio.suspend()).catch(() => {});
}
function soundEnded() {
  sounding = false;
  clearTimeout(silenceTimer);
  silenceTimer = setTimeout(() => {
    silenceTimer = 0;
    settle();
  }, SILENCE_BEFORE_SUSPEND_MS);
  settle();
}
function soundStarts() {
  sounding = true;
  clearTimeout(silenceTimer);
  silenceTimer = 0;
  settle();
}
if (audio) {
  audio.onstatechange = soundStateChanged;
  document.addEventListener('visibilitychange', settle);
}

// ---- the waves --------------------------------------------------------------

// The site's waves by file name: a promise of their samples each, and the
// samples of those that came.
const siteWaves = new Map();
const siteSamples = new Map();

// Fetches and decodes the site's waves (their name and a fetch of each):
// called once the first picture shows. A wave the program asked to loop
// before it came starts when it comes.
export function loadWaves(names, fetchBytes) {
  if (!audio) return Promise.resolve();
  const came = (name, samples) => {
    siteSamples.set(name, samples);
    if (!wanted || wanted.name !== name) return;
    const { entry, loop } = wanted;
    wanted = null;
    entry.samples = samples;
    voice.play(entry, loop);
  };
  for (const name of names)
    if (!siteWaves.has(name))
      siteWaves.set(name, fetchBytes(name).then(flacSamples).then((samples) => (came(name, samples), samples)));
  return Promise.all(names.map((name) => siteWaves.get(name).catch((e) => console.warn(`sound not loaded: ${name} (${e.message})`))));
}

// ---- playing ----------------------------------------------------------------

const starts = []; // { asked: context seconds, at: context seconds } of sounds started with the context running
function started(askedAt, at) {
  if (askedAt === null) return;
  starts.push({ asked: askedAt, at });
  if (starts.length > KEPT_STARTS) starts.shift();
}
// The context's time when a sound is asked for, where it is running.
const askedAt = () => (audio.state === 'running' && asked === 'running' ? audio.currentTime : null);

// The mixer on the audio thread: every wave is sent to it once, with the
// first call that plays it. Each start is one message, since the audio
// thread may render between two: the program stops the sound it cuts just
// before it starts the next, in the same frame, and a stop sent apart would
// fade the cut sound into silence a quantum or two before the new one. So a
// stop waits for the end of the frame's task, and a sound started meanwhile
// takes its place (a start cuts the sound playing as the stop would).
function mixerVoice(node) {
  let seq = 0;
  let stopping = false;
  const sent = new Set();
  const asks = new Map(); // seq -> context time asked
  node.port.onmessage = ({ data }) => {
    if (data.seq !== seq) return; // a later message is on its way
    if (data.started !== undefined) started(asks.get(data.seq) ?? null, data.started / RATE);
    if (data.silent) soundEnded();
  };
  return {
    play(entry, loop) {
      stopping = false;
      const message = { seq: ++seq, play: entry.id, loop };
      if (!sent.has(entry)) {
        Object.assign(message, { wave: entry.id, samples: entry.samples });
        sent.add(entry);
      }
      asks.clear();
      asks.set(seq, askedAt());
      node.port.postMessage(message);
      soundStarts();
    },
    stop() {
      if (stopping) return;
      stopping = true;
      queueMicrotask(() => {
        if (!stopping) return;
        stopping = false;
        node.port.postMessage({ seq: ++seq, stop: true });
      });
    },
  };
}

// Buffer sources, where there is no mixer.
function sourceVoice() {
  let playing = null; // { source, gain }
  let live = 0;
  const frameTime = (t) => Math.ceil(t * RATE) / RATE;
  const cut = (t) => {
    if (!playing) return;
    playing.gain.gain.setValueAtTime(1, t);
    playing.gain.gain.linearRampToValueAtTime(0, t + FADE_SECONDS);
    playing.source.stop(t + FADE_SECONDS);
    playing = null;
  };
  return {
    play(entry, loop) {
      const asking = askedAt();
      const t = frameTime(audio.currentTime + (audio.baseLatency || 0) + LEAD_SECONDS);
      cut(t);
      if (!entry.buffer) {
        entry.buffer = audio.createBuffer(1, entry.samples.length, RATE);
        entry.buffer.copyToChannel(entry.samples, 0);
      }
      const source = audio.createBufferSource();
      source.buffer = entry.buffer;
      source.loop = !!loop;
      const gain = audio.createGain();
      source.connect(gain).connect(output);
      source.onended = () => {
        if (playing && playing.source === source) playing = null;
        if (--live === 0) soundEnded();
      };
      ++live;
      source.start(t);
      playing = { source, gain };
      started(asking, t);
      soundStarts();
    },
    stop() {
      cut(frameTime(audio.currentTime + (audio.baseLatency || 0) + LEAD_SECONDS));
    },
  };
}

// Until the mixer is there, its calls wait in order.
let voice = null;
if (audio) {
  const early = [];
  voice = { play: (...a) => early.push(['play', a]), stop: () => early.push(['stop', []]) };
  const ready = (v) => {
    voice = v;
    for (const [call, a] of early) voice[call](...a);
  };
  if (audio.audioWorklet && typeof AudioWorkletNode === 'function')
    audio.audioWorklet
      .addModule(new URL('mixer.js', import.meta.url))
      .then(() => {
        const node = new AudioWorkletNode(audio, 'velmora-mixer', { numberOfInputs: 0, outputChannelCount: [1] });
        node.connect(output);
        ready(mixerVoice(node));
      })
      .catch((e) => {
        console.warn(`sound mixed by buffer sources: ${e.message}`);
        ready(sourceVoice());
      });
  else ready(sourceVoice());
}

// The program's waves in memory by where they are: { id, samples } (a wave
// of the site's has its samples once they came), or null where none plays.
const entries = new Map();
let wanted = null; // { entry, name, loop }: the looped site wave asked for before it came

// The program's wave of size bytes at ptr in memory (once or looped), or
// with no wave the sound cut: 1 where it plays (or will once its file has
// come), 0 where it cannot.
export function play(memory, ptr, size, loop) {
  if (!audio) return 0;
  wanted = null;
  if (!ptr) {
    voice.stop();
    return 1;
  }
  let entry = entries.get(ptr);
  if (entry === undefined) {
    const chunks = waveChunks(new Uint8Array(memory.buffer, ptr, size).slice());
    if (chunks.file && !chunks.data) entry = { id: chunks.file, name: chunks.file, samples: null };
    else {
      const samples = waveSamples(chunks);
      entry = samples ? { id: `wave@${ptr}`, samples } : null;
    }
    entries.set(ptr, entry);
  }
  if (!entry) return 0;
  if (!entry.samples && entry.name) entry.samples = siteSamples.get(entry.name) ?? null;
  if (!entry.samples) {
    // A wave of the site not there yet: the sound asked for before is cut
    // all the same, and a tune starts once its file comes.
    voice.stop();
    const coming = siteWaves.get(entry.name);
    if (!coming) return 0;
    if (loop) wanted = { entry, name: entry.name, loop };
    return 1;
  }
  voice.play(entry, loop);
  return 1;
}

// The program has ended: its sound with it, and the waves it had (in its
// memory, which the next program does not share).
export function stopSound() {
  wanted = null;
  if (voice) voice.stop();
  entries.clear();
}

if (audio)
  velmora.audio = {
    context: audio,
    output,
    starts,
    // Whether the page has asked its output to stop (silence, a hidden tab).
    quiet: () => asked !== 'running',
    // The site's waves the page fetches, and each as it plays it (for the tests).
    names: () => Array.from(siteWaves.keys()),
    wave: (name) => siteWaves.get(name) ?? null,
  };
