// Figures of the web build in headless Chromium, each from one run and each
// on one line: what a first visit transfers (compressed as the server sends
// it), the time from navigation to the first splash, the browser's processor
// time in a stopped and a running rally as % of one core, the gaps between
// pictures in the running rally (median, 95th percentile), the page's main
// thread and its own work in that rally, and beside them, in the same run, a
// baseline page that only moves a square on a canvas as often; and last the
// figure the page is held to, its processor time in a running rally as a
// ratio to that bare page's, the two measured side by side.
//   node bench/web_page.mjs [site folder] [seconds] [--compositing] [--trace] [--replay=FILE]
// --compositing adds the baseline in other shapes, to tell the browser's
// compositing from the page's work: the canvas's area, its CSS scale, the
// canvas cut into tiles, not desynchronized, and drawn with WebGL. --trace
// adds where the page's main thread spends its time in the running rally and
// in the baseline, from a trace of a few seconds (tracing adds its own cost).
//
// The processor time is the user + system time of the browser's processes
// over the interval, from /proc, split by process: the page's renderer (its
// script, the module, the canvas and WebAudio's rendering), the GPU process
// (here without a GPU it composites and rasterises in software: on a real
// machine the graphics card does most of that), the audio service (the
// output device, mixing and resampling) and the browser process with the
// rest (it also serves the DevTools connection this benchmark drives); and
// by thread: the renderer's main thread (where the page's script, the module
// and the canvas calls run, and where a desynchronized canvas sends its
// pictures), its compositor thread, and the GPU process's display compositor.
// The page's own work is what runs between the program's waits (the module
// and the script it calls: composing, converting, putting pictures on the
// canvas), timed in the page.
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { HEIGHT, START_BUTTON, WIDTH, canvasBox, frameGaps, launch, openPage, serve } from '../tests/web/lib.mjs';

const args = process.argv.slice(2).filter((a) => !a.startsWith('--'));
const site = args[0];
const seconds = Number(args[1] || 10);
const compositing = process.argv.includes('--compositing');
const tracing = process.argv.includes('--trace');
// --replay=FILE adds the figure for a replayed match (played from a copy of
// the site with the file beside its page: the page plays only its own
// folder's files).
const replay = process.argv.find((a) => a.startsWith('--replay='))?.slice('--replay='.length);
const REPLAY_SECONDS = 8;
const TRACE_SECONDS = 3;
const CLOCK_TICKS = 100; // USER_HZ of /proc/<pid>/stat

// The kind of a Chromium process from its command line (which its children
// rewrite into one string, arguments apart by spaces).
function kind(pid) {
  const line = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
  if (/--type=renderer\b/.test(line)) return 'renderer';
  if (/--type=gpu-process\b/.test(line)) return 'gpu';
  if (/AudioService/.test(line)) return 'audio';
  return 'browser';
}

// The ticks of a process's threads that this benchmark names: the
// renderer's main thread (the process's first) and compositor thread, the GPU
// process's display compositor.
const THREADS = { renderer: { main: null, compositor: 'Compositor' }, gpu: { display: 'VizCompositorTh' } };
function threadTicks(pid, kind) {
  const named = THREADS[kind];
  const out = {};
  if (!named) return out;
  for (const tid of readdirSync(`/proc/${pid}/task`)) {
    try {
      const stat = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      for (const [what, comm] of Object.entries(named))
        if (comm === null ? Number(tid) === pid : name === comm) out[what] = Number(fields[11]) + Number(fields[12]);
    } catch {
      // a thread that ended meanwhile
    }
  }
  return out;
}

// The processor time in ticks of the browser and every process below it,
// each with its kind and its named threads, by process id.
function browserTicks(rootPid) {
  const children = new Map();
  const ticks = new Map();
  for (const entry of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const ppid = Number(fields[1]);
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // a process that ended meanwhile
    }
  }
  const found = new Map();
  const stack = [rootPid];
  while (stack.length) {
    const pid = stack.pop();
    try {
      const k = kind(pid);
      found.set(pid, { kind: k, ticks: ticks.get(pid) || 0, threads: threadTicks(pid, k) });
    } catch {
      // ended meanwhile
    }
    stack.push(...(children.get(pid) || []));
  }
  return found;
}

// The ticks between two looks, by kind and by named thread; a process that
// ended in between (a closed page's renderer) counts for nothing.
function ticksBetween(before, after) {
  const total = { renderer: 0, gpu: 0, audio: 0, browser: 0 };
  const threads = { main: 0, compositor: 0, display: 0 };
  for (const [pid, p] of after) {
    const old = before.get(pid);
    total[p.kind] += p.ticks - (old?.ticks || 0);
    for (const [what, t] of Object.entries(p.threads)) threads[what] += t - (old?.threads[what] || 0);
  }
  return { total, threads };
}

// The page's own work: the time its main thread ran tasks (the script, the
// module, the canvas calls, style and layout) and of that the script's, in
// seconds, as the renderer counts them.
async function mainThread(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const get = (name) => metrics.find((m) => m.name === name)?.value || 0;
  return { task: get('TaskDuration'), script: get('ScriptDuration') };
}

// What the page itself does, timed by the page: the program's time between
// its waits (it suspends in the import made with WebAssembly.Suspending, and
// goes on once the promise that import returned is settled), of that the
// time in putImageData, and how many timers and messages the page set. Two
// clock reads a wait; the wrappers run before the page's script.
function timeThePagesWork() {
  const work = (window.pageWork = { run: 0, put: 0, waits: 0, timers: 0, messages: 0 });
  let resumed = 0;
  const Suspending = WebAssembly.Suspending;
  if (Suspending)
    WebAssembly.Suspending = function (f) {
      return new Suspending(function (...args) {
        if (resumed) work.run += performance.now() - resumed;
        resumed = 0;
        ++work.waits;
        const promise = f.apply(this, args);
        // Taken before the module's own reaction, which runs the program on.
        promise.then(() => (resumed = performance.now()));
        return promise;
      });
    };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const t = performance.now();
    put.apply(this, args);
    work.put += performance.now() - t;
  };
  const setTimer = window.setTimeout;
  window.setTimeout = function (...args) {
    ++work.timers;
    return setTimer.apply(this, args);
  };
  const post = MessagePort.prototype.postMessage;
  MessagePort.prototype.postMessage = function (...args) {
    ++work.messages;
    return post.apply(this, args);
  };
}

const readWork = (page) => page.evaluate(() => ({ ...(window.pageWork || {}), frames: window.velmora.frames || 0 }));

// The browser's processor time over `s` seconds as % of one core, by kind
// and by named thread, the page's main thread as the renderer counts it,
// the page's own work, and how many waits of the program ended meanwhile,
// per second.
async function cpuPercent(browser, page, cdp, s) {
  const pid = browser.process().pid;
  const t0 = browserTicks(pid);
  const m0 = await mainThread(cdp);
  const waits0 = await page.evaluate(() => window.velmora.waits);
  const work0 = await readWork(page);
  const w0 = performance.now();
  await page.evaluate((ms) => new Promise((r) => setTimeout(r, ms)), s * 1000);
  const { total, threads } = ticksBetween(t0, browserTicks(pid));
  const m1 = await mainThread(cdp);
  const work1 = await readWork(page);
  const elapsed = (performance.now() - w0) / 1000;
  const waits = ((await page.evaluate(() => window.velmora.waits)) - waits0) / elapsed;
  const percent = (ticks) => (100 * ticks) / CLOCK_TICKS / elapsed;
  const share = {};
  for (const k of Object.keys(total)) share[k] = percent(total[k]);
  const thread = {};
  for (const k of Object.keys(threads)) thread[k] = percent(threads[k]);
  const all = Object.values(share).reduce((a, b) => a + b, 0);
  const main = (100 * (m1.task - m0.task)) / elapsed;
  const script = (100 * (m1.script - m0.script)) / elapsed;
  const work = {};
  for (const k of Object.keys(work1)) work[k] = work1[k] - (work0[k] || 0);
  return { all, share, thread, main, script, waits, work, elapsed };
}

// The renderer main thread's time in a trace of `s` seconds, in ms a second,
// by what it did: each traced event's own time (less the events inside it),
// summed by the names below; the rest is the tasks' own machinery (the
// scheduler, messages from other processes, microtasks).
const TRACE_PARTS = [
  ['script and module', /^(v8\.|FunctionCall|V8\.|EvaluateScript|v8::)/],
  ['canvas pictures', /^(Canvas|ClientSharedImage|SharedImage)/],
  ['timers', /^(TimerFire|TimerBase|DOMTimer)|dom_timer/],
  ['input', /(Input|Event(Handler|Dispatch)|handleMouse|PointerEvent|HitTest)/],
  ['rendering', /^(Paint|Layout|UpdateLayoutTree|Layerize|Commit|PrePaint|BeginMainThreadFrame|ProxyMain|Animation)/],
];
async function traceMainThread(page, s) {
  await page.tracing.start({ categories: ['toplevel', 'blink', 'cc', 'devtools.timeline', 'v8', 'disabled-by-default-devtools.timeline'] });
  await page.evaluate((ms) => new Promise((r) => setTimeout(r, ms)), s * 1000);
  const { traceEvents } = JSON.parse(Buffer.from(await page.tracing.stop()).toString());
  const mains = new Set(traceEvents.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args.name === 'CrRendererMain').map((e) => `${e.pid}:${e.tid}`));
  const events = traceEvents.filter((e) => e.ph === 'X' && e.dur !== undefined && mains.has(`${e.pid}:${e.tid}`));
  events.sort((a, b) => a.pid - b.pid || a.ts - b.ts || b.dur - a.dur);
  const own = new Map();
  const stack = [];
  let busy = 0;
  let tasks = 0;
  for (const e of events) {
    while (stack.length && (stack.at(-1).pid !== e.pid || stack.at(-1).ts + stack.at(-1).dur <= e.ts)) stack.pop();
    const time = e.tdur ?? e.dur;
    if (stack.length) stack.at(-1).own -= time;
    else {
      busy += time;
      ++tasks;
    }
    e.own = time;
    stack.push(e);
  }
  for (const e of events) {
    const src = e.args?.src_func ? ` ${e.args.src_file?.split('/').pop()}` : '';
    own.set(e.name + src, (own.get(e.name + src) || 0) + e.own);
  }
  const parts = Object.fromEntries(TRACE_PARTS.map(([what]) => [what, 0]));
  let rest = 0;
  for (const [name, time] of own) {
    const part = TRACE_PARTS.find(([, pattern]) => pattern.test(name));
    if (part) parts[part[0]] += time;
    else rest += time;
  }
  const perSecond = (us) => us / 1000 / s;
  return { busy: perSecond(busy), tasks: tasks / s, parts: Object.entries(parts).map(([k, v]) => [k, perSecond(v)]), rest: perSecond(rest) };
}

function traceLine(what, { busy, tasks, parts, rest }) {
  const split = parts.map(([k, v]) => `${k} ${v.toFixed(2)}`).join(', ');
  return `page main thread traced, ${what}: ${busy.toFixed(2)} ms a second in ${tasks.toFixed(0)} tasks a second ` +
    `(${split}, the tasks' own machinery ${rest.toFixed(2)})`;
}

const load = () => `load average ${loadavg()[0].toFixed(2)}`;

function cpuLine(what, { all, share, thread, waits }) {
  const parts = Object.entries(share).map(([k, v]) => `${k} ${v.toFixed(2)}`).join(', ');
  return `browser CPU, ${what}: ${all.toFixed(2)} % of one core (${parts}; of those the renderer's main thread ` +
    `${thread.main.toFixed(2)}, its compositor thread ${thread.compositor.toFixed(2)}, the display compositor ` +
    `${thread.display.toFixed(2)}; ${waits.toFixed(1)} waits/s; ${load()})`;
}

// The page's main thread: its processor time, the time its tasks took as the
// renderer counts them, of that the script's, and the page's own work.
function mainLine(what, { thread, main, script, work, elapsed }) {
  let own = '';
  if (work.waits) {
    const frames = Math.max(work.frames, 1);
    own = `; the page's own work ${((100 * work.run) / 1000 / elapsed).toFixed(2)} % ` +
      `(${(work.run / frames).toFixed(3)} ms a picture, of that putImageData ${(work.put / frames).toFixed(3)} ms), ` +
      `a picture ${(work.waits / frames).toFixed(2)} waits, ${(work.timers / frames).toFixed(2)} timers, ` +
      `${(work.messages / frames).toFixed(2)} messages`;
  }
  return `page main thread, ${what}: ${thread.main.toFixed(2)} % of one core (tasks ${main.toFixed(2)}, ` +
    `script ${script.toFixed(2)}${own}; ${load()})`;
}

// The baseline: a page as small as can be that shows as many pictures, a
// 32 x 32 square (or several) moved every 21 ms on a canvas like the page's,
// opaque and desynchronized, at whole-pixel places; or the same canvas cut
// into tiles, each its own canvas, so that a square damages only the tiles it
// touches; or drawn with WebGL from an 8-bit picture and a palette, as
// textures. What the browser spends on it, it spends on any page that moves.
function baselinePage({ width = 600, height = 440, scale = 1, tile = 0, squares = 1, desynchronized = true, webgl = false } = {}) {
  return `<body style="margin:0;background:#111;display:flex;align-items:center;justify-content:center;height:100vh">
    <div id="box" style="position:relative;width:${width * scale}px;height:${height * scale}px"></div><script>
    window.velmora = { waits: 0 };
    const [W, H, SCALE, TILE, SQUARES, SIDE] = [${width}, ${height}, ${scale}, ${tile}, ${squares}, 32];
    const box = document.getElementById('box');
    function canvasAt(x, y, w, h, kind) {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      c.style.cssText = 'position:absolute;display:block;image-rendering:pixelated;left:' + x * SCALE + 'px;top:' +
        y * SCALE + 'px;width:' + w * SCALE + 'px;height:' + h * SCALE + 'px';
      box.appendChild(c);
      return c.getContext(kind, { alpha: false, desynchronized: ${desynchronized}, antialias: false });
    }
    const placeOf = (n, k) => [(n * 5 + k * 97) % (W - SIDE), (200 + k * 61) % (H - SIDE)];
    let draw;
    if (${webgl}) {
      const gl = canvasAt(0, 0, W, H, 'webgl');
      const shader = (type, text) => {
        const s = gl.createShader(type);
        gl.shaderSource(s, text);
        gl.compileShader(s);
        return s;
      };
      const program = gl.createProgram();
      gl.attachShader(program, shader(gl.VERTEX_SHADER,
        'attribute vec2 p; varying vec2 t; void main() { t = vec2(p.x, -p.y) * 0.5 + 0.5; gl_Position = vec4(p, 0, 1); }'));
      gl.attachShader(program, shader(gl.FRAGMENT_SHADER, 'precision mediump float; varying vec2 t; uniform sampler2D picture, palette; ' +
        'void main() { gl_FragColor = texture2D(palette, vec2((texture2D(picture, t).r * 255.0 + 0.5) / 256.0, 0.5)); }'));
      gl.linkProgram(program);
      gl.useProgram(program);
      gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
      gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
      gl.enableVertexAttribArray(0);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
      gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
      const texture = (unit, w, h, format, data) => {
        gl.activeTexture(gl.TEXTURE0 + unit);
        gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
        for (const [k, v] of [[gl.TEXTURE_MIN_FILTER, gl.NEAREST], [gl.TEXTURE_MAG_FILTER, gl.NEAREST],
          [gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE], [gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE]]) gl.texParameteri(gl.TEXTURE_2D, k, v);
        gl.texImage2D(gl.TEXTURE_2D, 0, format, w, h, 0, format, gl.UNSIGNED_BYTE, data);
      };
      texture(1, 256, 1, gl.RGBA, new Uint8Array(1024).map((_, i) => i * 37));
      texture(0, W, H, gl.LUMINANCE, new Uint8Array(W * H));
      gl.uniform1i(gl.getUniformLocation(program, 'picture'), 0);
      gl.uniform1i(gl.getUniformLocation(program, 'palette'), 1);
      const square = new Uint8Array(SIDE * SIDE);
      draw = (n) => {
        for (let k = 0; k < SQUARES; ++k) {
          square.fill((n + 40 * k) & 255);
          gl.texSubImage2D(gl.TEXTURE_2D, 0, ...placeOf(n, k), SIDE, SIDE, gl.LUMINANCE, gl.UNSIGNED_BYTE, square);
        }
        gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
      };
    } else {
      const tiles = [];
      const step = TILE || Math.max(W, H);
      for (let y = 0; y < H; y += step)
        for (let x = 0; x < W; x += step) {
          const w = Math.min(step, W - x);
          const h = Math.min(step, H - y);
          tiles.push({ x, y, w, h, context: canvasAt(x, y, w, h, '2d') });
        }
      const square = new ImageData(SIDE, SIDE);
      draw = (n) => {
        for (let k = 0; k < SQUARES; ++k) {
          square.data.fill((n + 40 * k) & 255);
          const [x, y] = placeOf(n, k);
          for (const t of tiles)
            if (x < t.x + t.w && t.x < x + SIDE && y < t.y + t.h && t.y < y + SIDE) t.context.putImageData(square, x - t.x, y - t.y);
        }
      };
    }
    (function tick() {
      draw(++window.velmora.waits);
      setTimeout(tick, 21);
    })();
    </script></body>`;
}

// What a wait costs the page apart from the program's own work: a
// suspension of the module and its resumption (JSPI) on a settled promise,
// timed over many in a module that only waits, built by clang from
//   void wait_(int);  // imported as env.wait
//   void run(int n) { for (int i = 0; i < n; ++i) wait_(i); }  // exported as run
// and a timer set and cleared again, in microseconds.
async function waitCosts(browser) {
  const page = await browser.newPage();
  await page.setContent('<body></body>');
  const costs = await page.evaluate(async () => {
    const module = 'AGFzbQEAAAABBQFgAX8AAgwBA2VudgR3YWl0AAADAgEABQMBAAIHEAIGbWVtb3J5AgADcnVuAAEKIQEfAQF/IABBAEoEQANAIAEQACAAIAFBAWoiAUcNAAsLCwBJD3RhcmdldF9mZWF0dXJlcwQrD211dGFibGUtZ2xvYmFscysIc2lnbi1leHQrD3JlZmVyZW5jZS10eXBlcysKbXVsdGl2YWx1ZQ==';
    const bytes = Uint8Array.from(atob(module), (c) => c.charCodeAt(0));
    const settled = Promise.resolve();
    const { instance } = await WebAssembly.instantiate(bytes, { env: { wait: new WebAssembly.Suspending(() => settled) } });
    const run = WebAssembly.promising(instance.exports.run);
    const N = 20000;
    await run(N / 10);
    let t = performance.now();
    await run(N);
    const jspi = ((performance.now() - t) * 1000) / N;
    const nothing = () => {};
    t = performance.now();
    for (let i = 0; i < N; ++i) clearTimeout(setTimeout(nothing, 20));
    return { jspi, timer: ((performance.now() - t) * 1000) / N };
  });
  await page.close();
  return costs;
}

// The page's picture on the screen, and a place of the picture there (the
// box read once: the sways move the pointer without asking the page).
async function pictureBox(page) {
  const r = await canvasBox(page);
  return (x, y) => [r.x + ((x + 0.5) * r.width) / WIDTH, r.y + ((y + 0.5) * r.height) / HEIGHT];
}

// Through the splashes and the menu to a stopped rally, past the sound of
// START and the moment of silence before the page suspends its sound output
// (bounded: a page that kept it would be measured with it), as a rally
// stopped for a while is.
async function toStoppedRally(page, at) {
  await page.waitForFunction(() => window.velmora.frames >= 1);
  for (let i = 0; i < 3; ++i) {
    await page.mouse.click(...at(250, 280));
    await page.evaluate(() => new Promise((r) => setTimeout(r, 300)));
  }
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.velmora.audio.context.state === 'suspended', { timeout: 10000 }).catch(() => {});
  await page.evaluate(() => new Promise((r) => setTimeout(r, 1000)));
}

// The mallet sways so that the rally keeps moving: the pointer goes to the
// next of a fixed round of places in the player's half every 200 ms, the
// same for every page that gets the moves, so that each sees the same.
function swaying(page, at) {
  let k = 0;
  return setInterval(() => {
    ++k;
    page.mouse.move(...at(120 + ((k * 37) % 100), 330 + ((k * 23) % 60))).catch(() => {});
  }, 200);
}

// The browser's processor time (every process below it) in ticks.
const treeTicks = (b) => [...browserTicks(b.process().pid).values()].reduce((sum, p) => sum + p.ticks, 0);

// The figure the page is held to: the browser's processor time in a running
// rally as a ratio to the bare page's that moves a square as often. Measured
// one after the other, the two drift apart with the machine (its clock, its
// other work) by more than the figure's margin; here each runs in a browser
// of its own, side by side over the same seconds, in rounds, the game and
// the bare page under the same pointer moves, and beside them the bare page
// without them. `ready(browser, page)` readies the game's page for a round
// (the page of the round before, or none) and gives it.
async function sideBySide(what, ready, rounds, s) {
  const browsers = await Promise.all([launch(), launch(), launch()]);
  const sways = [];
  try {
    const [game, moved, still] = browsers;
    let page = await ready(game, null);
    const at = await pictureBox(page);
    const bare = [];
    for (const b of [moved, still]) {
      const p = await b.newPage();
      await p.setViewport({ width: 1024, height: 768 });
      await p.setContent(baselinePage());
      bare.push(p);
    }
    sways.push(swaying(bare[0], at));
    const sums = [0, 0, 0];
    for (let round = 1; round <= rounds; ++round) {
      if (round > 1) page = await ready(game, page);
      sways.push(swaying(page, at));
      const pages = [page, ...bare];
      const waits = () => Promise.all(pages.map((p) => p.evaluate(() => window.velmora.waits)));
      const w0 = await waits();
      const t0 = browsers.map(treeTicks);
      const started = performance.now();
      await new Promise((r) => setTimeout(r, s * 1000));
      const t1 = browsers.map(treeTicks);
      const elapsed = (performance.now() - started) / 1000;
      const w1 = await waits();
      clearInterval(sways.pop());
      const cpu = t1.map((t, i) => (100 * (t - t0[i])) / CLOCK_TICKS / elapsed);
      cpu.forEach((c, i) => (sums[i] += c));
      const rate = (i) => ((w1[i] - w0[i]) / elapsed).toFixed(1);
      console.log(`side by side, round ${round}: ${what} ${cpu[0].toFixed(2)} % of one core (${rate(0)} waits/s), ` +
        `bare page with the same pointer moves ${cpu[1].toFixed(2)} % (${rate(1)}/s), bare page ${cpu[2].toFixed(2)} % ` +
        `(${rate(2)}/s): ratios ${(cpu[0] / cpu[1]).toFixed(2)} and ${(cpu[0] / cpu[2]).toFixed(2)} (${load()})`);
    }
    console.log(`the page's CPU in a ${what} as a ratio to the bare page's, side by side over ${rounds} x ${s} s: ` +
      `${(sums[0] / sums[2]).toFixed(2)}, and to the bare page under the same pointer moves ${(sums[0] / sums[1]).toFixed(2)}`);
  } finally {
    sways.forEach(clearInterval);
    await Promise.all(browsers.map((b) => b.close()));
  }
}

// The rally: one page, started once, running through the rounds.
const rallyRounds = (url) => async (browser, page) => {
  if (page) return page;
  page = await openPage(browser, url);
  const at = await pictureBox(page);
  await toStoppedRally(page, at);
  await page.mouse.click(...at(...START_BUTTON));
  return page;
};

// A replayed match, with its puck and its computer mallet: a page of the
// replay each round, from its first picture (the match lasts longer than a
// round of the benchmark should), with its sounds where a key was pressed
// first (the browser lets no sound start before).
const replayRounds = (url, sound) => async (browser, page) => {
  if (page) await page.close();
  page = await openPage(browser, url);
  if (sound) await page.keyboard.press('Shift');
  return page;
};

const server = await serve(site);
const browser = await launch();
try {
  let transferred = 0;
  const page = await openPage(browser, server.url, {
    before: async (p) => {
      await p.evaluateOnNewDocument(timeThePagesWork);
      const cdp = await p.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
      cdp.on('Network.loadingFinished', (e) => (transferred += e.encodedDataLength));
    },
  });
  const firstSplash = await page.evaluate(() => window.velmora.firstFrameAt);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
  const at = await pictureBox(page);
  await toStoppedRally(page, at);
  console.log(`transferred on a first visit: ${(transferred / 1024).toFixed(0)} KiB`);
  console.log(`first splash after navigation: ${firstSplash.toFixed(0)} ms`);
  const stopped = await cpuPercent(browser, page, cdp, seconds);
  console.log(cpuLine('stopped rally', stopped));
  // The stopped rally and the baseline get the rally's pointer moves where they say so.
  let sway = swaying(page, at);
  const stoppedMoving = await cpuPercent(browser, page, cdp, seconds);
  clearInterval(sway);
  console.log(cpuLine('stopped rally, the pointer moving over it', stoppedMoving));
  await page.mouse.click(...at(...START_BUTTON));
  const takenGaps = await frameGaps(page);
  sway = swaying(page, at);
  const running = await cpuPercent(browser, page, cdp, seconds);
  const { gaps, median, p95 } = await takenGaps();
  const traced = tracing ? await traceMainThread(page, TRACE_SECONDS) : null;
  clearInterval(sway);
  console.log(cpuLine('running rally', running));
  console.log(`frame gaps in a running rally: median ${median.toFixed(1)} ms, 95th percentile ${p95.toFixed(1)} ms, ` +
    `shortest ${gaps[0].toFixed(1)} ms (${gaps.length} gaps)`);
  console.log(mainLine('stopped rally', stopped));
  console.log(mainLine('stopped rally, the pointer moving over it', stoppedMoving));
  console.log(mainLine('running rally', running));
  if (traced) console.log(traceLine('running rally', traced));
  await page.close();
  const costs = await waitCosts(browser);
  console.log(`a wait's own cost: suspending and resuming the module ${costs.jspi.toFixed(2)} µs, ` +
    `setting and clearing a timer ${costs.timer.toFixed(2)} µs (${load()})`);

  // The baselines, in the same run, each alone in the browser.
  const baselines = [
    ['baseline, a square moved on a canvas every 21 ms', {}],
    ['baseline with the rally\'s pointer moves', { moves: true }],
  ];
  if (compositing)
    baselines.push(
      ['baseline, canvas 300 x 220', { width: 300, height: 220 }],
      ['baseline, canvas 1200 x 880', { width: 1200, height: 880, view: [1300, 950] }],
      ['baseline, canvas at CSS scale 2', { scale: 2, view: [1300, 950] }],
      ['baseline, three squares', { squares: 3 }],
      ['baseline, canvas in 40 x 40 tiles', { tile: 40 }],
      ['baseline, canvas in 40 x 40 tiles, three squares', { tile: 40, squares: 3 }],
      ['baseline, canvas not desynchronized', { desynchronized: false }],
      ['baseline, canvas in 40 x 40 tiles not desynchronized', { tile: 40, desynchronized: false }],
      ['baseline, WebGL with the picture and the palette as textures', { webgl: true }],
    );
  for (const [what, shape] of baselines) {
    const base = await browser.newPage();
    const [width, height] = shape.view || [1024, 768];
    await base.setViewport({ width, height });
    await base.setContent(baselinePage(shape));
    const baseCdp = await base.createCDPSession();
    await baseCdp.send('Performance.enable', { timeDomain: 'threadTicks' });
    await base.evaluate(() => new Promise((r) => setTimeout(r, 1000)));
    sway = shape.moves ? swaying(base, at) : 0;
    const figures = await cpuPercent(browser, base, baseCdp, seconds);
    const baseTraced = tracing && !shape.moves && Object.keys(shape).length === 0 ? await traceMainThread(base, TRACE_SECONDS) : null;
    clearInterval(sway);
    console.log(cpuLine(what, figures));
    if (!shape.view && !shape.webgl && shape.tile === undefined) console.log(mainLine(what, figures));
    if (baseTraced) console.log(traceLine(what, baseTraced));
    await base.close();
  }
} finally {
  await browser.close();
}
try {
  await sideBySide('running rally', rallyRounds(server.url), 3, seconds);
} finally {
  server.stop();
}
if (replay) {
  const copy = mkdtempSync(join(tmpdir(), 'velmora-site-'));
  cpSync(site, copy, { recursive: true });
  cpSync(replay, join(copy, basename(replay)));
  const replayServer = await serve(copy);
  try {
    const url = `${replayServer.url}?replay=${encodeURIComponent(basename(replay))}`;
    for (const [what, sound] of [['replayed match, silent', false], ['replayed match with its sounds', true]])
      await sideBySide(what, replayRounds(url, sound), 3, Math.min(seconds, REPLAY_SECONDS));
  } finally {
    replayServer.stop();
    rmSync(copy, { recursive: true, force: true });
  }
}
