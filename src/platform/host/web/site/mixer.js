// The page's one sound at a time, on the audio thread (an AudioWorklet): a
// sound starts at the first sample rendered after the page asks for it, and
// the sound it cuts fades out under its first milliseconds; outside the fade
// every sample is the wave's own.
//
// Messages: { wave, samples } keeps a wave's samples at the context's rate
// (alone, or with the start that first plays it); { seq, play: wave, loop }
// starts one, { seq, stop: true } cuts the sound.
// It tells { seq, started: frame } when a sound started and { seq, silent }
// once nothing sounds after the last message it took.

// A sound cut short fades out over this long instead of stepping to zero.
const FADE_SECONDS = 0.005;
// Fades cut again while they run: the oldest ones end at once.
const MOST_FADES = 4;

class Mixer extends AudioWorkletProcessor {
  constructor() {
    super();
    this.fadeLength = Math.round(FADE_SECONDS * sampleRate);
    this.waves = new Map();
    this.sound = null; // { samples, at, loop }
    this.fades = []; // { samples, at, loop, left }
    this.seq = 0;
    this.started = false;
    this.sounding = false;
    this.port.onmessage = (e) => this.take(e.data);
  }

  take(m) {
    if (m.samples) this.waves.set(m.wave, m.samples);
    if (m.seq === undefined) return;
    this.seq = m.seq;
    if (this.sound) {
      this.fades.push({ ...this.sound, left: this.fadeLength });
      if (this.fades.length > MOST_FADES) this.fades.shift();
    }
    this.sound = null;
    const samples = m.play !== undefined ? this.waves.get(m.play) : null;
    if (samples && samples.length) {
      this.sound = { samples, at: 0, loop: !!m.loop };
      this.started = true;
    }
    this.sounding = true;
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    if (this.started) {
      this.started = false;
      this.port.postMessage({ seq: this.seq, started: currentFrame });
    }
    const sound = this.sound;
    for (let i = 0; i < out.length; ++i) {
      let v = 0;
      if (this.sound) {
        v = sound.samples[sound.at++];
        if (sound.at === sound.samples.length) {
          if (sound.loop) sound.at = 0;
          else this.sound = null;
        }
      }
      out[i] = v;
    }
    // Each fade under it: gains (n - k) / n for its k-th sample.
    for (const fade of this.fades) {
      for (let i = 0; i < out.length && fade.left > 0; ++i) {
        if (fade.at === fade.samples.length) {
          if (!fade.loop) {
            fade.left = 0;
            break;
          }
          fade.at = 0;
        }
        out[i] += (fade.samples[fade.at++] * fade.left) / this.fadeLength;
        --fade.left;
      }
    }
    this.fades = this.fades.filter((f) => f.left > 0);
    if (this.sounding && !this.sound && !this.fades.length) {
      this.sounding = false;
      this.port.postMessage({ seq: this.seq, silent: true });
    }
    return true;
  }
}

registerProcessor('velmora-mixer', Mixer);
