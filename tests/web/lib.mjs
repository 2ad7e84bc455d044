// What the browser tests share: the site served on a free port, Debian's
// headless Chromium, the page opened and waited for by its own signals, and
// PNG files read back.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));
export const SITE = process.env.VELMORA_SITE || join(here, '../../build/web/site');
export const WIDTH = 600;
export const HEIGHT = 440;
// The native test build's reference frames, written by its own test.
export const REFERENCES = process.env.VELMORA_REFERENCES || join(here, '../../build/native/bin');

// The server prints its address once it listens: no guessing of ports or waits.
export async function serve(site = SITE) {
  const server = spawn(process.execPath, [join(here, '../../tools/web-serve.mjs'), site], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = text.match(/^(http:\S+)\n/);
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
  });
  return { url, stop: () => server.kill() };
}

export async function launch() {
  return puppeteer.launch({
    executablePath: process.env.VELMORA_CHROMIUM || '/usr/bin/chromium-headless-shell',
    headless: 'shell',
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--disable-gpu', '--mute-audio'],
  });
}

// A page at device scale 1 in the given viewport and language, loaded until
// the game shows its first picture.
export async function openPage(browser, url, { width = 1024, height = 768, language = 'en-US', touch = false, before } = {}) {
  const page = await browser.newPage();
  // Several test runs may share the machine: waits end by the page's signals, not by the clock.
  page.setDefaultTimeout(180000);
  await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: touch, isMobile: touch });
  await page.evaluateOnNewDocument((lang) => {
    Object.defineProperty(navigator, 'languages', { get: () => [lang] });
    Object.defineProperty(navigator, 'language', { get: () => lang });
  }, language);
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push(String(e)));
  page.logs = logs;
  if (before) await before(page);
  await page.goto(url);
  await page.waitForFunction(() => window.velmora && (window.velmora.frames > 0 || window.velmora.state === 'failed'));
  return page;
}

export const asPicture = (pixels) => ({ width: WIDTH, height: HEIGHT, pixels });

// The page point over the centre of a client pixel, wherever the canvas is and at any scale.
export async function pagePoint(page, [x, y]) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return [r.left + ((x + 0.5) * r.width) / WIDTH, r.top + ((y + 0.5) * r.height) / HEIGHT];
}

// The gestures of the mouse.
export const pointers = {
  mouse: {
    move: async (page, p) => page.mouse.move(...(await pagePoint(page, p))),
    tap: async (page, p) => {
      await page.mouse.move(...(await pagePoint(page, p)));
      await page.mouse.down();
      await page.mouse.up();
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
  await page.waitForFunction((n) => window.velmora.handled >= n, {}, posted);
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

// The canvas's pixels as 0xRRGGBB, row by row.
export async function canvasPixels(page) {
  const data = await page.evaluate(() => {
    const c = document.getElementById('screen');
    return Array.from(new Uint32Array(c.getContext('2d').getImageData(0, 0, c.width, c.height).data.buffer));
  });
  return Uint32Array.from(data, (p) => ((p & 0xff) << 16) | (p & 0xff00) | ((p >> 16) & 0xff));
}

// Waits until the program has ended `count` more waits: gone through as many
// frames, or answered input. Its picture of what came before is then shown.
export async function nextFrames(page, count = 1) {
  const at = await page.evaluate(() => window.velmora.waits);
  await page.waitForFunction((n) => window.velmora.waits >= n, {}, at + count);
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
