// The page's side of Velmora in the browser: loads the site's files into the
// module's file system, runs the game, and gives its driver the clock, the
// waits, the canvas, pointer and key input, one sound at a time and new tabs.
'use strict';

(() => {
  // The picture's size, which the program tells once its module is loaded;
  // the canvas shows nothing until then.
  let WIDTH = 0;
  let HEIGHT = 0;
  // A sound cut short fades out over this long instead of stepping to zero.
  const CUT_RAMP_SECONDS = 0.005;
  // ... beginning this much after the output buffer still to be heard.
  const CUT_LEAD_SECONDS = 0.02;
  const REQUIRED = new Set(['velmora.res', 'glyphs.bin']);

  const EVENT = { MOVE: 1, DOWN: 2, UP: 3, LEAVE: 4, KEY_DOWN: 5, KEY_UP: 6, FOCUS_LOST: 7, FOCUS_GAINED: 8 };
  const KEYS = {
    Enter: 0x0d, NumpadEnter: 0x0d, Escape: 0x1b, Tab: 0x09, Space: 0x20,
    ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28,
  };

  const canvas = document.getElementById('screen');
  // Opaque and outside the page's own painting: each picture goes to the
  // screen without a commit of the page's layers (half the browser's work for
  // a picture); the picture has no transparent pixels.
  const context2d = canvas.getContext('2d', { alpha: false, desynchronized: true });
  const messageBox = document.getElementById('message');
  const soundHint = document.getElementById('sound-hint');
  // A phone or tablet has no keys to press.
  if (window.matchMedia('(pointer: coarse)').matches) soundHint.textContent = 'Tap to start the sound';

  // What the page shows of its state, also read by the browser tests.
  const velmora = (window.velmora = {
    state: 'loading',
    frames: 0, // pictures presented
    waits: 0, // waits of the program that ended: its frames and its answers to input
    posted: 0, // input events given to the program
    handled: 0, // of those, how many it had answered: taken when it last began to wait with none left, or slept through
    idle: false, // the program waits for input with no time set: no frame is due
    firstFrameAt: 0,
    onFrame: null, // called with the time of each picture (the figures' benchmark)
    audio: null,
    missingTexts: () => 0,
    suspension: null, // how the program's waits suspend it: { kind: 'jspi' } or the fallback's figures
    picture: null, // the program's picture as it is now, 0xRRGGBB
  });

  // A message of the program over the picture: the page goes on, and the
  // next tap or key (which the game also takes) puts it away.
  function notice(text) {
    messageBox.textContent = text;
    messageBox.classList.add('notice');
    messageBox.hidden = false;
  }
  const putNoticeAway = () => {
    if (messageBox.classList.contains('notice')) messageBox.hidden = true;
  };
  window.addEventListener('pointerdown', putNoticeAway, true);
  window.addEventListener('keydown', putNoticeAway, true);

  function fail(text) {
    messageBox.classList.remove('notice');
    velmora.state = 'failed';
    messageBox.textContent = text;
    messageBox.hidden = false;
    console.error(text);
  }

  // ---- the picture at the largest whole scale that fits ---------------------

  // Device pixels per picture pixel for a viewport of css pixels: whole ones,
  // but a phone too small for two of them gets the picture fitted to its
  // screen instead of a quarter of it.
  function pictureScale(width, height) {
    const dpr = window.devicePixelRatio || 1;
    const fit = Math.min((width * dpr) / WIDTH, (height * dpr) / HEIGHT);
    const coarse = window.matchMedia('(pointer: coarse)').matches;
    return (fit < 1 || (coarse && fit < 2) ? fit : Math.floor(fit)) / dpr;
  }

  // Room left between the sound hint and the picture or the page's edge.
  const HINT_GAP = 8;

  // The sound hint goes where it covers nothing of the picture: in the margin
  // below it, else narrowed into the margin beside it; where neither holds
  // it, the picture leaves it a strip below until the sound starts.
  function placeCanvas() {
    if (!WIDTH) return;
    const view = document.documentElement;
    const [width, height] = [view.clientWidth, view.clientHeight];
    let scale = pictureScale(width, height);
    if (!soundHint.hidden) {
      soundHint.classList.remove('beside');
      soundHint.style.width = '';
      const below = (height - HEIGHT * scale) / 2;
      if (soundHint.offsetHeight + 2 * HINT_GAP > below || soundHint.offsetWidth + 2 * HINT_GAP > width) {
        const side = Math.floor((width - WIDTH * scale) / 2) - 2 * HINT_GAP;
        soundHint.classList.add('beside');
        soundHint.style.width = `${Math.max(side, 0)}px`;
        // A word wider than the margin spills out of the box.
        if (soundHint.scrollWidth > soundHint.clientWidth || soundHint.offsetHeight + 2 * HINT_GAP > height) {
          soundHint.classList.remove('beside');
          soundHint.style.width = '';
          scale = pictureScale(width, height - 2 * (soundHint.offsetHeight + 2 * HINT_GAP));
        }
      }
    }
    canvas.style.width = `${WIDTH * scale}px`;
    canvas.style.height = `${HEIGHT * scale}px`;
  }
  window.addEventListener('resize', placeCanvas);
  placeCanvas();

  // ---- input ----------------------------------------------------------------

  const events = [];
  let waiter = null;

  // What ends a wait besides its time (the driver's Wake). A wait that does
  // not ask for mouse moves sleeps through them: they stay queued, merged by
  // the program, until something else ends it; its answer to them so far is
  // to wait on.
  const WAKE = { NEVER: 0, ON_INPUT: 1, ON_INPUT_BUT_MOVES: 2 };
  const wakes = (wake, type) => wake === WAKE.ON_INPUT || (wake === WAKE.ON_INPUT_BUT_MOVES && type !== EVENT.MOVE);
  const sleptThrough = (wake) => wake === WAKE.ON_INPUT_BUT_MOVES && events.every((e) => e[0] === EVENT.MOVE);

  function post(type, a = 0, b = 0) {
    events.push([type, a, b]);
    ++velmora.posted;
    if (!waiter) return;
    if (wakes(waiter.wake, type)) waiter.finish();
    else if (sleptThrough(waiter.wake)) velmora.handled = velmora.posted;
  }

  function picturePoint(e) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor(((e.clientX - r.left) * WIDTH) / r.width), Math.floor(((e.clientY - r.top) * HEIGHT) / r.height)];
  }

  canvas.addEventListener('pointermove', (e) => post(EVENT.MOVE, ...picturePoint(e)));
  canvas.addEventListener('pointerdown', (e) => {
    if (e.button !== 0) return;
    startSound();
    canvas.setPointerCapture(e.pointerId);
    const [x, y] = picturePoint(e);
    post(EVENT.MOVE, x, y);
    post(EVENT.DOWN, x, y);
    e.preventDefault();
  });
  canvas.addEventListener('pointerup', (e) => {
    if (e.button !== 0) return;
    const [x, y] = picturePoint(e);
    post(EVENT.MOVE, x, y);
    post(EVENT.UP, x, y);
  });
  canvas.addEventListener('pointerleave', (e) => {
    if (e.pointerType === 'mouse') post(EVENT.LEAVE);
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  function virtualKey(e) {
    if (KEYS[e.code]) return KEYS[e.code];
    if (/^Key[A-Z]$/.test(e.code)) return e.code.charCodeAt(3);
    if (/^Digit[0-9]$/.test(e.code)) return e.code.charCodeAt(5);
    return 0;
  }

  window.addEventListener('keydown', (e) => {
    if (e.code === 'F11') {
      toggleFullscreen();
      e.preventDefault();
      return;
    }
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    startSound();
    const vk = virtualKey(e);
    if (!vk) return;
    post(EVENT.KEY_DOWN, vk, e.repeat ? 1 : 0);
    e.preventDefault();
  });
  window.addEventListener('keyup', (e) => {
    const vk = virtualKey(e);
    if (!vk || e.ctrlKey || e.metaKey || e.altKey) return;
    post(EVENT.KEY_UP, vk);
    e.preventDefault();
  });

  // A lost focus or a hidden tab stops play, as another window in front does on Windows.
  let focused = document.hasFocus() && !document.hidden;
  function focusChanged() {
    const now = document.hasFocus() && !document.hidden;
    if (now === focused) return;
    focused = now;
    post(now ? EVENT.FOCUS_GAINED : EVENT.FOCUS_LOST);
  }
  window.addEventListener('blur', focusChanged);
  window.addEventListener('focus', focusChanged);
  document.addEventListener('visibilitychange', focusChanged);

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
  }
  // Where the page cannot go fullscreen (a phone's browser may not let it), no button offers it.
  document.getElementById('fullscreen').hidden = !document.fullscreenEnabled;
  document.getElementById('fullscreen').addEventListener('click', (e) => {
    toggleFullscreen();
    e.currentTarget.blur();
  });

  // ---- the waits ------------------------------------------------------------

  // A wait ends at its due time by a timer. The browser makes a timer set
  // from a timer's own callback, after a few levels, wait 4 ms or more (a wait
  // of 1 ms would take 4), so a shorter wait first lets a message through and
  // sets its timer from there, where no such levels count; a wait of no time
  // ends with the message. Timers run on whole milliseconds and may come up
  // to one early, and the program's clock must have reached the due time when
  // its wait ends: an early timer is set again for the rest. A wait for input
  // alone sets no timer at all.
  const TIMER_CLAMP_MS = 4;
  const channel = new MessageChannel();
  let pendingTimer = 0;
  function untilDue(fromTimer) {
    clearTimeout(pendingTimer);
    pendingTimer = 0;
    if (!waiter) return;
    const left = waiter.due - performance.now();
    if (left <= 0) waiter.finish();
    else if (fromTimer && left < TIMER_CLAMP_MS) channel.port2.postMessage(0);
    else pendingTimer = setTimeout(untilDue, Math.ceil(left), true);
  }
  channel.port1.onmessage = () => untilDue(false);

  function wait(ms, wake) {
    // Input reaches the program only while it waits, so a wait begun with
    // nothing queued follows the program's answer to all of it.
    if (!events.length || sleptThrough(wake)) velmora.handled = velmora.posted;
    velmora.idle = ms < 0;
    return new Promise((resolve) => {
      const w = {
        wake,
        // The program's clock is performance.now() cut to whole milliseconds.
        due: Math.floor(performance.now()) + ms,
        finish() {
          if (waiter !== w) return;
          waiter = null;
          velmora.idle = false;
          clearTimeout(pendingTimer);
          pendingTimer = 0;
          ++velmora.waits;
          resolve();
        },
      };
      waiter = w;
      if (events.some((e) => wakes(wake, e[0]))) w.finish();
      else if (ms >= TIMER_CLAMP_MS) untilDue(true);
      else if (ms >= 0) channel.port2.postMessage(0);
    });
  }

  // ---- sound ----------------------------------------------------------------

  let audio = null;
  let output = null;
  let playing = null;
  const buffers = new Map();

  try {
    // The game's own rate: its 22,050 Hz waves play without resampling.
    audio = new AudioContext({ sampleRate: 22050 });
    output = audio.createGain();
    output.connect(audio.destination);
    velmora.audio = { context: audio, output };
  } catch (e) {
    audio = null;
  }

  // The browser lets sound start once the player has tapped or pressed a key.
  let allowed = false;
  function showSoundHint() {
    if (audio && audio.state === 'running') allowed = true;
    const hidden = !audio || allowed;
    if (soundHint.hidden === hidden) return;
    soundHint.hidden = hidden;
    placeCanvas();
  }
  function startSound() {
    if (audio && !allowed) audio.resume().then(showSoundHint, () => {});
  }
  if (audio)
    audio.onstatechange = () => {
      showSoundHint();
      if (audio.state === 'running' && !playing && !fading && !silenceTimer) soundEnded();
    };

  // A running context renders and resamples silence all the time (about as
  // much processor time as the whole rally): after a while with no sound it
  // is suspended, and the next sound resumes it.
  // The context's state changes only once the audio thread has done it, so
  // a sound that starts while the suspension is on its way must resume the
  // context all the same: `suspended` is what the page asked for last.
  const SILENCE_BEFORE_SUSPEND_MS = 2000;
  let silenceTimer = 0;
  let suspended = false;
  function soundEnded() {
    clearTimeout(silenceTimer);
    silenceTimer = setTimeout(() => {
      silenceTimer = 0;
      if (playing || fading || audio.state !== 'running') return;
      suspended = true;
      audio.suspend().catch(() => {});
    }, SILENCE_BEFORE_SUSPEND_MS);
  }
  function soundStarts() {
    clearTimeout(silenceTimer);
    silenceTimer = 0;
    if (!allowed || (!suspended && audio.state === 'running')) return;
    suspended = false;
    audio.resume().catch(() => {});
  }

  function le16(b, at) {
    return b[at] | (b[at + 1] << 8);
  }
  function le32(b, at) {
    return (b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (b[at + 3] << 24)) >>> 0;
  }

  // PCM WAVE, 8 or 16 bits, mono or more channels: an AudioBuffer at its own rate.
  function decodeWave(bytes) {
    let format = null;
    let data = null;
    for (let at = 12; at + 8 <= bytes.length; ) {
      const id = String.fromCharCode(...bytes.subarray(at, at + 4));
      const size = le32(bytes, at + 4);
      const body = at + 8;
      if (size > bytes.length - body) return null;
      if (id === 'fmt ' && size >= 16) {
        format = { tag: le16(bytes, body), channels: le16(bytes, body + 2), rate: le32(bytes, body + 4), bits: le16(bytes, body + 14) };
      } else if (id === 'data') {
        data = bytes.subarray(body, body + size);
      }
      at = body + size + (size & 1);
    }
    if (!format || !data || format.tag !== 1 || format.channels < 1 || (format.bits !== 8 && format.bits !== 16)) return null;
    const step = (format.bits / 8) * format.channels;
    const frames = Math.floor(data.length / step);
    if (frames === 0) return null;
    // A wave at a whole fraction of the output rate (11,025 Hz) holds each
    // sample that many times, the same in every browser; others the browser
    // resamples.
    const hold = audio.sampleRate % format.rate === 0 ? audio.sampleRate / format.rate : 1;
    const buffer = audio.createBuffer(format.channels, frames * hold, format.rate * hold);
    for (let c = 0; c < format.channels; ++c) {
      const out = buffer.getChannelData(c);
      for (let i = 0; i < frames; ++i) {
        const at = i * step + (c * format.bits) / 8;
        const v = format.bits === 8 ? (data[at] - 128) / 128 : ((data[at] | (data[at + 1] << 8)) << 16 >> 16) / 32768;
        out.fill(v, i * hold, (i + 1) * hold);
      }
    }
    return buffer;
  }

  // One sound at a time. A sound cut short (stopped, or followed by another)
  // fades out, and what it played before stays as it was. The fade is set a
  // little ahead of the context's clock, by as much as the audio thread may
  // render before it takes the change (its output buffer, and more on a busy
  // machine): a fade set for a moment already rendered would begin late, or
  // step to silence. The next sound waits until the fade has ended, told by
  // the old source's end, since no time set here can say when that is.
  let fading = null; // the source fading out
  let waiting = null; // the sound to start once it has faded

  function cut() {
    const entry = playing;
    playing = null;
    if (!entry) return;
    if (entry === waiting) {
      waiting = null;
      return;
    }
    const t = audio.currentTime + (audio.baseLatency || 0) + CUT_LEAD_SECONDS;
    entry.gain.gain.setValueAtTime(1, t);
    entry.gain.gain.linearRampToValueAtTime(0, t + CUT_RAMP_SECONDS);
    entry.source.stop(t + CUT_RAMP_SECONDS);
    fading = entry.source;
  }

  function begin(entry) {
    entry.source.onended = () => {
      if (playing === entry) playing = null;
      if (fading === entry.source) {
        fading = null;
        const next = waiting;
        waiting = null;
        if (next) begin(next);
      }
      if (!playing && !fading) soundEnded();
    };
    entry.source.start();
  }

  function play(memory, ptr, size, loop) {
    if (!audio) return 0;
    if (!ptr) {
      cut();
      return 1;
    }
    let buffer = buffers.get(ptr);
    if (buffer === undefined) {
      buffer = decodeWave(new Uint8Array(memory.buffer, ptr, size).slice());
      buffers.set(ptr, buffer);
    }
    if (!buffer) return 0;
    cut();
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.loop = !!loop;
    const gain = audio.createGain();
    source.connect(gain).connect(output);
    playing = { source, gain };
    if (fading) waiting = playing;
    else begin(playing);
    soundStarts();
    return 1;
  }

  // ---- the module's files (WASI) --------------------------------------------

  // The site's files under "site/", read only; the program's own data folder
  // (XDG_DATA_HOME) is "data/", whose files the page keeps in local storage
  // (the last match's replay, as the desktop programs keep theirs in a file);
  // anything else the program writes lives as long as the page.
  const files = new Map(); // path -> Uint8Array
  const folders = new Set(['', '.', 'site', 'replay']);
  const DATA = 'data';
  const KEPT = 'velmora:';
  const ERRNO = { SUCCESS: 0, ACCES: 2, BADF: 8, EXIST: 20, INVAL: 28, ISDIR: 31, NOENT: 44, NOSYS: 52, NOTEMPTY: 55 };
  const FILETYPE = { CHARACTER_DEVICE: 2, DIRECTORY: 3, REGULAR_FILE: 4 };
  const OFLAGS = { CREAT: 1, DIRECTORY: 2, EXCL: 4, TRUNC: 8 };
  const RIGHT_FD_WRITE = 1n << 6n;
  const ROOT_FD = 3;
  const parentOf = (p) => (p.includes('/') ? p.slice(0, p.lastIndexOf('/')) : '');
  const kept = (p) => p.startsWith(`${DATA}/`);

  function toBase64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

  // The last match's replay, to be saved under a name of the player's and
  // dropped on the page again.
  const LAST_MATCH = `${DATA}/Velmora/last-match.vrp`;
  const saveReplay = document.getElementById('save-replay');
  saveReplay.addEventListener('click', (e) => e.currentTarget.blur());
  function offerLastMatch() {
    const data = files.get(LAST_MATCH);
    if (saveReplay.href.startsWith('blob:')) URL.revokeObjectURL(saveReplay.href);
    saveReplay.hidden = !data;
    saveReplay.href = data ? URL.createObjectURL(new Blob([data], { type: 'application/octet-stream' })) : '#';
  }

  // A file of the data folder as it is now goes to local storage, or leaves
  // it; a full or refused storage only costs the kept copy.
  function keep(p) {
    if (!kept(p)) return;
    if (p === LAST_MATCH) offerLastMatch();
    try {
      if (files.has(p)) localStorage.setItem(KEPT + p, toBase64(files.get(p)));
      else localStorage.removeItem(KEPT + p);
    } catch (e) {
      console.warn(`not kept in local storage: ${p} (${e.message})`);
    }
  }

  function restoreKept() {
    let storage;
    try {
      storage = localStorage;
    } catch {
      return;
    }
    for (let i = 0; i < storage.length; ++i) {
      const key = storage.key(i);
      if (!key.startsWith(KEPT + DATA + '/')) continue;
      const p = key.slice(KEPT.length);
      try {
        files.set(p, fromBase64(storage.getItem(key)));
      } catch {
        continue;
      }
      for (let f = parentOf(p); f && !folders.has(f); f = parentOf(f)) folders.add(f);
    }
    offerLastMatch();
  }

  function makeWasi(getMemory, args, env) {
    const open = new Map(); // fd -> { path, at, writes }
    let nextFd = ROOT_FD + 1;
    const text = { 1: '', 2: '' };
    const view = () => new DataView(getMemory().buffer);
    const bytes = () => new Uint8Array(getMemory().buffer);
    const decoder = new TextDecoder();
    const encoder = new TextEncoder();
    const pathAt = (ptr, len) => decoder.decode(bytes().subarray(ptr, ptr + len)).replace(/^\/+/, '').replace(/\/+$/, '');
    const writable = (p) => !p.startsWith('site/') && folders.has(parentOf(p));

    // argv or environ: the pointers, then the zero-ended strings they point to.
    const listSizes = (list, countOut, sizeOut) => {
      view().setUint32(countOut, list.length, true);
      view().setUint32(sizeOut, list.reduce((n, a) => n + encoder.encode(a).length + 1, 0), true);
      return ERRNO.SUCCESS;
    };
    const listGet = (list, pointers, buffer) => {
      let at = buffer;
      list.forEach((a, i) => {
        const b = encoder.encode(a);
        view().setUint32(pointers + i * 4, at, true);
        bytes().set(b, at);
        bytes()[at + b.length] = 0;
        at += b.length + 1;
      });
      return ERRNO.SUCCESS;
    };

    return {
      args_sizes_get: (countOut, sizeOut) => listSizes(args, countOut, sizeOut),
      args_get: (pointers, buffer) => listGet(args, pointers, buffer),
      environ_sizes_get: (countOut, sizeOut) => listSizes(env, countOut, sizeOut),
      environ_get: (pointers, buffer) => listGet(env, pointers, buffer),
      fd_prestat_get(fd, out) {
        if (fd !== ROOT_FD) return ERRNO.BADF;
        view().setUint8(out, 0);
        view().setUint32(out + 4, 1, true);
        return ERRNO.SUCCESS;
      },
      fd_prestat_dir_name(fd, ptr, len) {
        if (fd !== ROOT_FD || len < 1) return ERRNO.BADF;
        bytes()[ptr] = 0x2f; // "/"
        return ERRNO.SUCCESS;
      },
      fd_fdstat_get(fd, out) {
        const type = fd <= 2 ? FILETYPE.CHARACTER_DEVICE : fd === ROOT_FD ? FILETYPE.DIRECTORY : open.has(fd) ? FILETYPE.REGULAR_FILE : -1;
        if (type < 0) return ERRNO.BADF;
        const v = view();
        v.setUint8(out, type);
        v.setUint16(out + 2, 0, true);
        v.setBigUint64(out + 8, 0xffffffffffffffffn, true);
        v.setBigUint64(out + 16, 0xffffffffffffffffn, true);
        return ERRNO.SUCCESS;
      },
      fd_fdstat_set_flags() {
        return ERRNO.SUCCESS;
      },
      path_open(dirFd, dirFlags, ptr, len, oflags, rightsBase, rightsInheriting, fdFlags, out) {
        if (dirFd !== ROOT_FD) return ERRNO.BADF;
        const p = pathAt(ptr, len);
        const writes = (BigInt(rightsBase) & RIGHT_FD_WRITE) !== 0n || (oflags & (OFLAGS.CREAT | OFLAGS.TRUNC)) !== 0;
        if (folders.has(p)) return writes ? ERRNO.ISDIR : ERRNO.ACCES;
        if (files.has(p) && oflags & OFLAGS.EXCL) return ERRNO.EXIST;
        if (!files.has(p) && !(oflags & OFLAGS.CREAT)) return ERRNO.NOENT;
        if (writes && !writable(p)) return ERRNO.ACCES;
        if (!files.has(p) || oflags & OFLAGS.TRUNC) files.set(p, new Uint8Array(0));
        const fd = nextFd++;
        open.set(fd, { path: p, at: 0, writes });
        view().setUint32(out, fd, true);
        return ERRNO.SUCCESS;
      },
      path_filestat_get(dirFd, flags, ptr, len, out) {
        if (dirFd !== ROOT_FD) return ERRNO.BADF;
        const p = pathAt(ptr, len);
        const data = files.get(p);
        if (!data && !folders.has(p)) return ERRNO.NOENT;
        const v = view();
        for (let i = 0; i < 64; i += 8) v.setBigUint64(out + i, 0n, true);
        v.setUint8(out + 16, data ? FILETYPE.REGULAR_FILE : FILETYPE.DIRECTORY);
        v.setBigUint64(out + 24, 1n, true);
        v.setBigUint64(out + 32, BigInt(data ? data.length : 0), true);
        return ERRNO.SUCCESS;
      },
      path_readlink() {
        return ERRNO.INVAL;
      },
      path_create_directory(dirFd, ptr, len) {
        if (dirFd !== ROOT_FD) return ERRNO.BADF;
        const p = pathAt(ptr, len);
        if (folders.has(p) || files.has(p)) return ERRNO.EXIST;
        if (!writable(p)) return folders.has(parentOf(p)) ? ERRNO.ACCES : ERRNO.NOENT;
        folders.add(p);
        return ERRNO.SUCCESS;
      },
      path_rename(fromFd, fromPtr, fromLen, toFd, toPtr, toLen) {
        if (fromFd !== ROOT_FD || toFd !== ROOT_FD) return ERRNO.BADF;
        const from = pathAt(fromPtr, fromLen);
        const to = pathAt(toPtr, toLen);
        if (!files.has(from)) return folders.has(from) ? ERRNO.NOSYS : ERRNO.NOENT;
        if (folders.has(to)) return ERRNO.ISDIR;
        if (!writable(from) || !writable(to)) return ERRNO.ACCES;
        files.set(to, files.get(from));
        files.delete(from);
        keep(from);
        keep(to);
        return ERRNO.SUCCESS;
      },
      path_unlink_file(dirFd, ptr, len) {
        if (dirFd !== ROOT_FD) return ERRNO.BADF;
        const p = pathAt(ptr, len);
        if (folders.has(p)) return ERRNO.ISDIR;
        if (!files.has(p)) return ERRNO.NOENT;
        if (!writable(p)) return ERRNO.ACCES;
        files.delete(p);
        keep(p);
        return ERRNO.SUCCESS;
      },
      fd_read(fd, iovs, count, out) {
        const f = open.get(fd);
        if (!f) return ERRNO.BADF;
        const data = files.get(f.path) || new Uint8Array(0);
        const v = view();
        const mem = bytes();
        let total = 0;
        for (let i = 0; i < count; ++i) {
          const ptr = v.getUint32(iovs + i * 8, true);
          const len = v.getUint32(iovs + i * 8 + 4, true);
          const n = Math.max(0, Math.min(len, data.length - f.at));
          mem.set(data.subarray(f.at, f.at + n), ptr);
          f.at += n;
          total += n;
          if (n < len) break;
        }
        v.setUint32(out, total, true);
        return ERRNO.SUCCESS;
      },
      fd_seek(fd, offset, whence, out) {
        const f = open.get(fd);
        if (!f) return ERRNO.BADF;
        const length = (files.get(f.path) || []).length;
        const base = whence === 0 ? 0 : whence === 1 ? f.at : length;
        const at = base + Number(offset);
        if (at < 0) return ERRNO.INVAL;
        f.at = at;
        view().setBigUint64(out, BigInt(at), true);
        return ERRNO.SUCCESS;
      },
      fd_close(fd) {
        const f = open.get(fd);
        if (!f) return ERRNO.BADF;
        open.delete(fd);
        if (f.writes) keep(f.path);
        return ERRNO.SUCCESS;
      },
      fd_write(fd, iovs, count, out) {
        const f = open.get(fd);
        if (fd !== 1 && fd !== 2 && !(f && f.writes)) return ERRNO.BADF;
        const v = view();
        const pieces = [];
        let total = 0;
        for (let i = 0; i < count; ++i) {
          const ptr = v.getUint32(iovs + i * 8, true);
          const len = v.getUint32(iovs + i * 8 + 4, true);
          pieces.push(bytes().slice(ptr, ptr + len));
          total += len;
        }
        if (f) {
          // Written at the file's position, the file growing as it must.
          const old = files.get(f.path) || new Uint8Array(0);
          const grown = new Uint8Array(Math.max(old.length, f.at + total));
          grown.set(old);
          for (const piece of pieces) {
            grown.set(piece, f.at);
            f.at += piece.length;
          }
          files.set(f.path, grown);
        } else {
          for (const piece of pieces) text[fd] += decoder.decode(piece);
          const lines = text[fd].split('\n');
          text[fd] = lines.pop();
          for (const line of lines) (fd === 2 ? console.warn : console.log)(line);
        }
        v.setUint32(out, total, true);
        return ERRNO.SUCCESS;
      },
      proc_exit(code) {
        throw new Error(`the program exited with ${code}`);
      },
    };
  }

  // ---- a replay to play -----------------------------------------------------

  // A replay file dropped on the page is played from the start: the page
  // loads again with it, as the desktop programs start with --replay.
  const DROPPED = 'velmora-dropped-replay';
  window.addEventListener('dragover', (e) => {
    if (!e.dataTransfer || !Array.from(e.dataTransfer.types).includes('Files')) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
  });
  window.addEventListener('drop', async (e) => {
    const file = e.dataTransfer && e.dataTransfer.files[0];
    if (!file) return;
    e.preventDefault();
    try {
      const bytes = new Uint8Array(await file.arrayBuffer());
      sessionStorage.setItem(DROPPED, JSON.stringify({ name: file.name, bytes: toBase64(bytes) }));
    } catch (error) {
      notice(`The replay ${file.name} could not be opened (${error.message}).`);
      return;
    }
    location.reload();
  });

  // The program's arguments: a dropped replay, or ?replay=<a file of the
  // site>, goes into "replay/" and is named by --replay; the program itself
  // refuses a bad one and tells why. ?trace makes it write its trace to
  // "trace.txt" at each match's end (for the tests, through velmora.readFile).
  async function programArguments() {
    const args = ['velmora'];
    const query = new URLSearchParams(location.search);
    let replay = null;
    try {
      const dropped = sessionStorage.getItem(DROPPED);
      if (dropped) {
        sessionStorage.removeItem(DROPPED);
        const { name, bytes } = JSON.parse(dropped);
        replay = { name, bytes: fromBase64(bytes) };
      }
    } catch (e) {
      console.warn(`the dropped replay is lost: ${e.message}`);
    }
    if (!replay && query.has('replay')) {
      const url = new URL(query.get('replay'), location.href);
      const name = decodeURIComponent(url.pathname.slice(url.pathname.lastIndexOf('/') + 1)) || 'replay.vrp';
      replay = { name, bytes: null };
      if (url.origin !== location.origin) console.warn(`not a file of the site: ${url}`);
      else {
        try {
          replay.bytes = await fetchBytes(url);
        } catch (e) {
          console.warn(`the replay could not be loaded: ${e.message}`);
        }
      }
    }
    if (replay) {
      const name = replay.name.replace(/[/\\]/g, '_');
      if (replay.bytes) files.set(`replay/${name}`, replay.bytes);
      args.push('--replay', `/replay/${name}`);
    }
    if (query.has('trace')) args.push('--trace', '/trace.txt');
    return args;
  }

  velmora.readFile = (p) => {
    const data = files.get(p);
    return data ? new TextDecoder().decode(data) : null;
  };

  // ---- start ----------------------------------------------------------------

  async function fetchBytes(name) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
    return new Uint8Array(await response.arrayBuffer());
  }

  async function start() {
    if (typeof WebAssembly !== 'object') {
      fail('This browser cannot run WebAssembly, which Velmora needs.');
      return;
    }
    // The program's waits suspend the whole module: through JSPI where the
    // browser has it, else (or with ?asyncify in the address, for the tests
    // and a player's report) through the module built with Asyncify and its
    // glue, both fetched only then.
    const jspi = typeof WebAssembly.Suspending === 'function' && typeof WebAssembly.promising === 'function';
    const fallback = !jspi || new URLSearchParams(location.search).has('asyncify');
    let suspension = {
      figures: { kind: 'jspi' },
      suspending: (f) => new WebAssembly.Suspending(f),
      promising: (f) => WebAssembly.promising(f),
    };
    let module;
    let args;
    try {
      const list = await (await fetch('files.json')).json();
      const loaded = list.map(async (name) => {
        try {
          files.set(`site/${name}`, await fetchBytes(name));
        } catch (e) {
          // A missing round file or help page is the game's to handle, as on Windows.
          if (REQUIRED.has(name)) throw e;
          console.warn(`not loaded: ${e.message}`);
        }
      });
      restoreKept();
      const glue = fallback ? import('./asyncify.js').then((m) => (suspension = m.asyncify())) : null;
      const name = fallback ? 'velmora-asyncify.wasm' : 'velmora.wasm';
      [module, args] = await Promise.all([WebAssembly.compileStreaming(fetch(name)), programArguments(), glue, ...loaded]);
    } catch (e) {
      fail(`Velmora could not be loaded (${e.message}). Check the connection and reload the page.`);
      return;
    }

    let memory = null;
    let shown = null; // the driver's picture as an ImageData over the module's memory
    let shownAt = 0;
    let words = null; // the module's memory as 32-bit words
    const imports = {
      env: {
        velmora_now: () => performance.now(),
        velmora_wait: suspension.suspending((ms, wake) => wait(ms, wake)),
        velmora_next_event(out) {
          const e = events.shift();
          if (!e) return 0;
          new Int32Array(memory.buffer, out, 3).set(e);
          return 1;
        },
        velmora_present(ptr, bands, count) {
          // One view of the driver's picture, made again only when the
          // memory grows (its old buffer is then gone): each rectangle goes
          // from it without a copy or a new object.
          if (!shown || shown.data.buffer !== memory.buffer || shownAt !== ptr) {
            shown = new ImageData(new Uint8ClampedArray(memory.buffer, ptr, WIDTH * HEIGHT * 4), WIDTH, HEIGHT);
            shownAt = ptr;
            words = new Int32Array(memory.buffer);
          }
          for (let i = bands >> 2, end = i + count * 4; i < end; i += 4)
            context2d.putImageData(shown, 0, 0, words[i], words[i + 1], words[i + 2], words[i + 3]);
          if (velmora.frames++ === 0) velmora.firstFrameAt = performance.now();
          if (velmora.onFrame) velmora.onFrame(performance.now());
        },
        velmora_play: (ptr, size, loop) => play(memory, ptr, size, loop),
        velmora_has_sound: () => (audio ? 1 : 0),
        velmora_notice(ptr, len) {
          notice(new TextDecoder().decode(new Uint8Array(memory.buffer, ptr, len)));
        },
        velmora_open(ptr, len) {
          const name = new TextDecoder().decode(new Uint8Array(memory.buffer, ptr, len));
          return window.open(encodeURIComponent(name), '_blank') ? 1 : 0;
        },
      },
      wasi_snapshot_preview1: makeWasi(() => memory, args, [`XDG_DATA_HOME=/${DATA}`]),
    };
    let instance;
    try {
      instance = await WebAssembly.instantiate(module, imports);
    } catch (e) {
      fail(`Velmora could not be started (${e.message}).`);
      return;
    }
    memory = instance.exports.memory;
    instance.exports._initialize();
    if (suspension.attach) suspension.attach(instance.exports);
    velmora.suspension = suspension.figures;
    WIDTH = canvas.width = instance.exports.velmora_picture_width();
    HEIGHT = canvas.height = instance.exports.velmora_picture_height();
    placeCanvas();
    velmora.missingTexts = () => instance.exports.velmora_missing_texts();
    velmora.picture = () => {
      // The first call makes the picture's room, which may grow the memory.
      const at = instance.exports.velmora_picture();
      return new Uint32Array(memory.buffer, at, WIDTH * HEIGHT);
    };
    const languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
    const japanese = /^ja\b/i.test(languages[0]);
    velmora.state = 'running';
    showSoundHint();
    canvas.focus();
    try {
      const status = await suspension.promising(instance.exports.velmora_main)(japanese ? 0x0411 : 0x0409);
      velmora.state = 'ended';
      if (status === 2) fail('Velmora could not read its own data. Reload the page.');
      else {
        messageBox.classList.remove('notice');
        messageBox.textContent = 'Velmora has ended. Reload the page to play again.';
        messageBox.hidden = false;
      }
      if (playing) cut();
    } catch (e) {
      fail(`Velmora stopped with an error (${e.message}). Reload the page.`);
    }
  }

  start();
})();
