// What the browser tests share: the site served on a free port, the browser
// (Debian's headless Chromium, or Firefox ESR), the page opened and waited for
// by its own signals, PNG and WAVE files read back, and the page's sound
// tapped.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));
export const SOURCE = join(here, '../..');
export const SITE = process.env.VELMORA_SITE || join(here, '../../build/web/site');
// The folder of the site's one release, where all its files but the page lie.
export function releaseFolder(site = SITE) {
  const releases = readdirSync(site, { withFileTypes: true }).filter((e) => e.isDirectory() && existsSync(join(site, e.name, 'files.json')));
  assert.equal(releases.length, 1, `${site} holds ${releases.length} releases`);
  return join(site, releases[0].name);
}
export const WIDTH = 600;
export const HEIGHT = 440;
// The native test build's reference frames, written by its own test.
export const REFERENCES = process.env.VELMORA_REFERENCES || join(here, '../../build/native/bin');

// The server prints its address once it listens: no guessing of ports or
// waits. With { log: true } it also tells each answer, kept in `answers`
// as { method, path, status, bytes } (bytes of the body as sent).
export async function serve(site = SITE, { log = false } = {}) {
  const args = [join(here, '../../tools/web-serve.mjs'), ...(log ? ['--log'] : []), site];
  const server = spawn(process.execPath, args, { stdio: ['ignore', 'pipe', 'inherit'] });
  const answers = [];
  const url = await new Promise((resolve, reject) => {
    let text = '';
    let address = null;
    server.stdout.on('data', (d) => {
      text += d;
      for (let end = text.indexOf('\n'); end >= 0; end = text.indexOf('\n')) {
        const line = text.slice(0, end);
        text = text.slice(end + 1);
        const answer = line.match(/^(\S+) (\S+) (\d+) (\d+)$/);
        if (!address && /^http:\S+$/.test(line)) resolve((address = line));
        else if (answer) answers.push({ method: answer[1], path: answer[2], status: +answer[3], bytes: +answer[4] });
      }
    });
    server.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
  });
  return { url, answers, stop: () => server.kill() };
}

// The browsers the tests drive, each with a fresh temporary profile: Debian's
// headless Chromium through the DevTools protocol, and Firefox ESR through
// WebDriver BiDi.
export const BROWSERS = {
  chromium: {
    executablePath: process.env.VELMORA_CHROMIUM || '/usr/bin/chromium-headless-shell',
    headless: 'shell',
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--disable-gpu', '--mute-audio'],
  },
  firefox: {
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: process.env.VELMORA_FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
    // Firefox's sound output never starts without a sound device, and with
    // none the page's audio would stay suspended: its mock output runs the
    // audio graph on the clock, heard by nobody (as Chromium's --mute-audio).
    // Sound still waits for the first tap or key, as a player's Firefox does.
    extraPrefsFirefox: { 'media.cubeb.force_mock_context': true },
  },
};

// Firefox takes prefs of its own beside the tests' (prefs).
export async function launch(name = 'chromium', prefs = {}) {
  const options = { ...BROWSERS[name] };
  if (options.extraPrefsFirefox) options.extraPrefsFirefox = { ...options.extraPrefsFirefox, ...prefs };
  // Several test runs may share the machine: a browser may take long to start.
  return puppeteer.launch({ ...options, timeout: 180000 });
}

// The site (or another folder) served and a browser (Debian's headless
// Chromium unless named) for the tests of one file or suite, from before
// its first test to after its last: { server, browser }.
export function servedToBrowser(site = SITE, name = 'chromium') {
  const session = {};
  before(async () => {
    session.server = await serve(site);
    session.browser = await launch(name);
  });
  after(async () => {
    await session.browser?.close();
    session.server?.stop();
  });
  return session;
}

// A page at device scale 1 (or another) in the given viewport and language, loaded until
// the game shows its first picture.
export async function openPage(browser, url, { width = 1024, height = 768, scale = 1, language = 'en-US', touch = false, before } = {}) {
  const page = await browser.newPage();
  // Several test runs may share the machine: waits end by the page's signals, not by the clock.
  page.setDefaultTimeout(180000);
  await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch });
  await page.evaluateOnNewDocument((lang) => {
    Object.defineProperty(navigator, 'languages', { get: () => [lang] });
    Object.defineProperty(navigator, 'language', { get: () => lang });
  }, language);
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push(String(e)));
  page.logs = logs;
  if (before) await before(page);
  // An error the page does not catch before its first picture would leave
  // the wait below to its timeout: it ends the wait at once, with its text.
  let failed;
  const thrown = new Promise((resolve, reject) => (failed = reject));
  thrown.catch(() => {});
  const onError = (e) => failed(new Error(`the page threw before its first picture: ${e}`));
  page.on('pageerror', onError);
  try {
    await page.goto(url);
    const started = page.waitForFunction(
      () => window.velmora && (window.velmora.frames > 0 || window.velmora.state === 'failed'));
    started.catch(() => {});
    await Promise.race([started, thrown]);
  } finally {
    page.off('pageerror', onError);
  }
  return page;
}

// The canvas's pixels as 0xRRGGBB, row by row. They cross as base64 text:
// as a list of numbers a picture takes the protocol half a second.
export async function canvasPixels(page) {
  const text = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const bytes = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  });
  const rgba = Buffer.from(text, 'base64');
  const pixels = new Uint32Array(rgba.length / 4);
  for (let i = 0; i < pixels.length; ++i) pixels[i] = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
  return pixels;
}

// Waits until the program has ended `count` more waits: gone through as many
// frames, or answered input. Its picture of what came before is then shown.
// Returns false, sooner, when the program waits for input with no frame due
// (a menu, a rally at rest): nothing changes then until input comes.
export async function nextFrames(page, count = 1) {
  const at = await page.evaluate(() => window.velmora.waits);
  const moved = await page.waitForFunction(
    (n) => window.velmora.waits >= n || (window.velmora.idle && 'idle') || (window.velmora.state !== 'running' && 'stopped'), {}, at + count);
  const why = await moved.jsonValue();
  if (why === 'stopped') await assertRunning(page);
  return why === true;
}

// Fails with the page's message once the program has stopped: a wait for
// its next frame or answer would last until the test's time runs out.
export async function assertRunning(page) {
  const [state, message] = await page.evaluate(() => [window.velmora.state, document.getElementById('message').textContent]);
  assert.equal(state, 'running', `the program stopped: ${message}`);
}

// Starts taking the gaps between the page's pictures; the function it gives
// back returns them so far, sorted: { gaps, median, p95 } in ms.
export async function frameGaps(page) {
  await page.evaluate(() => {
    window.gaps = [];
    let last = 0;
    window.velmora.onFrame = (t) => {
      if (last) window.gaps.push(t - last);
      last = t;
    };
  });
  return async () => {
    const gaps = (await page.evaluate(() => window.gaps)).sort((a, b) => a - b);
    const q = (f) => gaps[Math.min(gaps.length - 1, Math.floor(f * gaps.length))];
    return { gaps, median: q(0.5), p95: q(0.95) };
  };
}

// An 8-bit RGB or RGBA PNG as { width, height, pixels: 0xRRGGBB }.
export function readPng(bytes) {
  bytes = typeof bytes === 'string' ? readFileSync(bytes) : Buffer.from(bytes);
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const idat = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error('unsupported PNG');
      channels = body[9] === 2 ? 3 : 4;
    } else if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = v & 0xff;
    }
  }
  const pixels = new Uint32Array(width * height);
  for (let i = 0; i < width * height; ++i)
    pixels[i] = (rows[i * channels] << 16) | (rows[i * channels + 1] << 8) | rows[i * channels + 2];
  return { width, height, pixels };
}

// Where `part` lies inside `whole` (both 0xRRGGBB pictures), or null; how
// many pixels differ there.
export function locate(whole, part) {
  for (let y = 0; y + part.height <= whole.height; ++y)
    for (let x = 0; x + part.width <= whole.width; ++x) {
      let same = true;
      for (let i = 0; i < part.width && same; ++i) same = whole.pixels[y * whole.width + x + i] === part.pixels[i];
      if (same && differing(whole, part, x, y) === 0) return { x, y };
    }
  return null;
}

export function differing(whole, part, x, y) {
  let n = 0;
  for (let j = 0; j < part.height; ++j)
    for (let i = 0; i < part.width; ++i)
      if (whole.pixels[(y + j) * whole.width + x + i] !== part.pixels[j * part.width + i]) ++n;
  return n;
}

// An 8-bit, bottom-up Windows bitmap with its palette, as { width, height, pixels: 0xRRGGBB }.
export function readBmp(path) {
  const b = readFileSync(path);
  const offset = b.readUInt32LE(10);
  const header = b.readUInt32LE(14);
  const width = b.readInt32LE(18);
  const height = b.readInt32LE(22);
  if (b.readUInt16LE(28) !== 8) throw new Error(`${path}: not 8 bits a pixel`);
  const colors = b.readUInt32LE(46) || 256;
  const palette = [];
  for (let i = 0; i < colors; ++i) {
    const at = 14 + header + i * 4;
    palette.push((b[at + 2] << 16) | (b[at + 1] << 8) | b[at]);
  }
  const stride = (width + 3) & ~3;
  const pixels = new Uint32Array(width * Math.abs(height));
  for (let y = 0; y < Math.abs(height); ++y) {
    const row = height > 0 ? Math.abs(height) - 1 - y : y;
    for (let x = 0; x < width; ++x) pixels[y * width + x] = palette[b[offset + row * stride + x]];
  }
  return { width, height: Math.abs(height), pixels };
}

// A rectangle of a picture.
export function crop(picture, x, y, width, height) {
  const pixels = new Uint32Array(width * height);
  for (let j = 0; j < height; ++j)
    for (let i = 0; i < width; ++i) pixels[j * width + i] = picture.pixels[(y + j) * picture.width + x + i];
  return { width, height, pixels };
}

// True when the sprite's frame shows at (x, y), its key-coloured pixels left out.
export function showsSprite(screen, frame, x, y, key = 0xff00ff) {
  if (x < 0 || y < 0 || x + frame.width > screen.width || y + frame.height > screen.height) return false;
  for (let j = 0; j < frame.height; ++j)
    for (let i = 0; i < frame.width; ++i) {
      const p = frame.pixels[j * frame.width + i];
      if (p !== key && screen.pixels[(y + j) * screen.width + x + i] !== p) return false;
    }
  return true;
}


// The START/PAUSE button under the rink, in client pixels of the game's window.
export const START_BUTTON = [170, 423];

export const asPicture = (pixels) => ({ width: WIDTH, height: HEIGHT, pixels });

// Waits, picture by picture, until `test` holds for the canvas; fails after `limit` pictures.
export async function untilScreen(page, what, test, limit = 2000) {
  for (let i = 0; i < limit; ++i) {
    const screen = asPicture(await canvasPixels(page));
    const result = test(screen);
    if (result) return result;
    if (!(await nextFrames(page))) {
      const last = test(asPicture(await canvasPixels(page)));
      if (last) return last;
      assert.fail(`${what}: not shown, and the program waits for input`);
    }
  }
  assert.fail(`${what}: not shown within ${limit} pictures`);
}

// Where the canvas is on the page, in page pixels: { x, y, width, height }.
export function canvasBox(page) {
  return page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return { x: b.left, y: b.top, width: b.width, height: b.height };
  });
}

// The page point over the centre of a client pixel, wherever the canvas is and at any scale.
// Input through WebDriver BiDi goes to whole page pixels (puppeteer rounds
// the point it is given): there the point is the first whole one inside the
// client pixel, where the picture has one such (at scale 1 and more).
export async function pagePoint(page, [x, y]) {
  const r = await canvasBox(page);
  const whole = page.browser().protocol === 'webDriverBiDi';
  const at = (start, size, count, i) => {
    const from = start + (i * size) / count;
    return whole && Math.ceil(from) < from + size / count ? Math.ceil(from) : start + ((i + 0.5) * size) / count;
  };
  return [at(r.x, r.width, WIDTH, x), at(r.y, r.height, HEIGHT, y)];
}

// The gestures of each pointer, at client pixels of the game's window: the
// mouse hovers to move and clicks to tap; a finger moves while it touches
// the screen, stays there until lifted, and taps by touching and lifting.
export const pointers = {
  mouse: {
    move: async (page, p) => page.mouse.move(...(await pagePoint(page, p))),
    tap: async (page, p) => {
      await page.mouse.move(...(await pagePoint(page, p)));
      await page.mouse.down();
      await page.mouse.up();
    },
    lift: async () => {},
  },
  touch: {
    move: async (page, p) => {
      const [x, y] = await pagePoint(page, p);
      if (page.fingerDown) await page.touchscreen.touchMove(x, y);
      else await page.touchscreen.touchStart(x, y);
      page.fingerDown = true;
    },
    tap: async (page, p) => {
      await pointers.touch.lift(page);
      const [x, y] = await pagePoint(page, p);
      await page.touchscreen.touchStart(x, y);
      await page.touchscreen.touchEnd();
    },
    lift: async (page) => {
      if (page.fingerDown) await page.touchscreen.touchEnd();
      page.fingerDown = false;
    },
  },
};

// The menu's caption and the top of its opponents' box, in either language.
const MENU_TOPS = ['menu-ja.png', 'menu-en.png'].map((f) => {
  const menu = readPng(join(REFERENCES, f));
  return crop(menu, 0, 0, menu.width, 60);
});
export const showsMenu = (s) => MENU_TOPS.some((top) => differing(s, top, 0, 0) === 0);

// Runs an action and waits for the program's answer: it has taken every
// event the action gave and begun to wait again, its picture shown. (A count
// of ended waits would not do: the answer may be a dialog that waits for
// input without end.)
export async function answered(page, action) {
  await action();
  const posted = await page.evaluate(() => window.velmora.posted);
  await page.waitForFunction((n) => window.velmora.handled >= n || window.velmora.state !== 'running', {}, posted);
  await assertRunning(page);
}

// Drops a file on the canvas, as a player drags one from the desktop.
export async function dropFile(page, name, bytes) {
  await page.evaluate(
    (n, data) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], n));
      const canvas = document.getElementById('screen');
      for (const type of ['dragover', 'drop'])
        canvas.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    },
    name,
    Buffer.from(bytes).toString('base64'),
  );
}

// Runs an action that starts the program again in the page, and waits for
// the new program's first picture.
export async function restartedBy(page, action) {
  const starts = await page.evaluate(() => window.velmora.starts);
  await action();
  await page.waitForFunction((s) => (window.velmora.starts > s && window.velmora.frames > 0) || window.velmora.state === 'failed',
    {}, starts);
  await assertRunning(page);
}

// Skips the splashes with taps until the menu shows.
export async function toMenu(page, pointer) {
  for (let i = 0; i < 100; ++i) {
    if (showsMenu(asPicture(await canvasPixels(page)))) return;
    // Below the menu, inside the splash: a tap that only a splash takes.
    await answered(page, () => pointer.tap(page, [250, 280]));
  }
  assert.fail('the menu did not show');
}

// The sprite sheet's frames by id, as the game's frame table places them.
export function spriteFrames() {
  const sheet = readBmp(join(SOURCE, 'res/pictures/sprites.bmp'));
  const table = readFileSync(join(SOURCE, 'src/gfx/frames.h'), 'utf8');
  const rows = table.slice(table.indexOf('FRAME_DEFS')).matchAll(/\{(\d+), (\d+), (\d+), (\d+), (\d+)\}/g);
  return Array.from(rows, ([, , x, y, w, h]) => crop(sheet, +x, +y, +w, +h));
}

// ---- the page's sound -------------------------------------------------------

// The page's output rate, the game's own.
export const RATE = 22050;
// Samples are the same when they differ by no more than the rounding of a
// 32-bit float near 1 (a sound started a hair off its frame differs by 1e-13).
const ROUNDING = 2 ** -24;
export const same = (a, b) => Math.abs(a - b) <= ROUNDING;

// A mono PCM WAVE file of the game's as samples in -1..1 at RATE: a wave at a
// whole fraction of it holds each sample that many times.
export function readWave(name) {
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

// The site's waves as the page decoded them from its FLAC files, once it
// has: { name: samples }.
export async function siteWaves(page) {
  const names = await (await page.waitForFunction(() => window.velmora.audio.names().length && window.velmora.audio.names())).jsonValue();
  const out = {};
  for (const name of names) {
    const text = await page.evaluate(async (n) => {
      const bytes = new Uint8Array((await window.velmora.audio.wave(n)).buffer);
      let s = '';
      for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(s);
    }, name);
    const raw = Buffer.from(text, 'base64');
    out[name] = new Float32Array(raw.buffer, raw.byteOffset, raw.length / 4);
  }
  return out;
}

// Of the site's waves, those that differ from the game's WAVE files, with
// the count of their samples that differ (or their lengths); every WAVE file
// must have its site wave.
export function wavesDiffering(waves) {
  const differing = {};
  const files = readdirSync(join(SOURCE, 'res/sounds')).filter((f) => f.endsWith('.wav'));
  for (const file of files) {
    const name = file.replace(/\.wav$/, '.flac');
    const wave = readWave(file);
    const decoded = waves[name];
    if (!decoded) differing[name] = 'missing';
    else if (decoded.length !== wave.length) differing[name] = `${decoded.length} samples of ${wave.length}`;
    else {
      const n = wave.reduce((c, v, i) => c + (v === decoded[i] ? 0 : 1), 0);
      if (n) differing[name] = n;
    }
  }
  return differing;
}

// The test, in each browser, that a page of the session's site decodes
// every wave of the site sample for sample as its WAVE file.
export const decodesEveryWave = (session) => async () => {
  const page = await openPage(session.browser, session.server.url);
  try {
    assert.deepEqual(wavesDiffering(await siteWaves(page)), {});
  } finally {
    await page.close();
  }
};

// An AudioWorklet after the page's output node: every render quantum it
// hears, with the context's frame it was rendered for.
export async function tapOutput(page) {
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

// Waits until the tap has heard `count` frames past the context's present,
// or the page has asked its output to stop (a while after the last sound
// ended): nothing more is then to be heard.
export async function hear(page, count) {
  const at = await page.evaluate(() => Math.round(window.velmora.audio.context.currentTime * window.velmora.audio.context.sampleRate));
  await page.waitForFunction((n) => window.tapped.frames() >= n || window.velmora.audio.quiet(), {}, at + count);
}

// All the tap has heard, as samples.
export async function heardSamples(page) {
  const raw = Buffer.from(await page.evaluate(() => window.tapped.take()), 'base64');
  return new Float32Array(raw.buffer, raw.byteOffset, raw.length / 4);
}

export const firstSound = (s, from = 0) => {
  for (let i = from; i < s.length; ++i) if (!same(s[i], 0)) return i;
  return s.length;
};

// The first place at or after `from` where the heard samples run as `wave`
// begins, for `length` samples.
export function findIn(heard, from, wave, length) {
  for (let at = from; at + length <= heard.length; ++at) {
    let alike = true;
    for (let i = 0; i < length && alike; ++i) alike = same(heard[at + i], wave[i]);
    if (alike) return at;
  }
  return -1;
}

// The heard samples from where they first sound (a wave's beginning, or the
// place it had reached when the tap began to hear) for as long as they run
// as `wave` runs from there: { at, offset (in the wave), end }, or null
// when the first sound is no place of the wave.
export function runOfWave(heard, wave) {
  const at = firstSound(heard);
  const offset = wave.findIndex((v, i) => same(v, heard[at]) && wave.slice(i, i + 256).every((w, j) => same(w, heard[at + j])));
  if (offset < 0) return null;
  let end = at;
  while (end < heard.length && same(heard[end], wave[offset + end - at])) ++end;
  return { at, offset, end };
}
