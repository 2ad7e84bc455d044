// The program's input queue and its waits: a wait ends at its due time, or
// earlier at input it asks to be woken by.
import { velmora } from './signals.js';

export const EVENT = { MOVE: 1, DOWN: 2, UP: 3, LEAVE: 4, KEY_DOWN: 5, KEY_UP: 6, FOCUS_LOST: 7, FOCUS_GAINED: 8 };

const events = [];
let waiter = null;

// What ends a wait besides its time (the driver's Wake). A wait that does
// not ask for mouse moves sleeps through them: they stay queued, merged by
// the program, until something else ends it; its answer to them so far is
// to wait on.
const WAKE = { NEVER: 0, ON_INPUT: 1, ON_INPUT_BUT_MOVES: 2 };
const wakes = (wake, type) => wake === WAKE.ON_INPUT || (wake === WAKE.ON_INPUT_BUT_MOVES && type !== EVENT.MOVE);
const sleptThrough = (wake) => wake === WAKE.ON_INPUT_BUT_MOVES && events.every((e) => e[0] === EVENT.MOVE);

export function post(type, a = 0, b = 0) {
  events.push([type, a, b]);
  ++velmora.posted;
  if (!waiter) return;
  if (wakes(waiter.wake, type)) waiter.finish();
  else if (sleptThrough(waiter.wake)) velmora.handled = velmora.posted;
}

// The oldest event not yet taken by the program: [type, a, b], or undefined.
export const nextEvent = () => events.shift();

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

function makeWaiter(ms, wake, resolve) {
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
  return w;
}

// The program's wait of ms milliseconds (less than 0: no time set), ended
// early by the input wake asks for.
export function wait(ms, wake) {
  // Input reaches the program only while it waits, so a wait begun with
  // nothing queued follows the program's answer to all of it.
  if (!events.length || sleptThrough(wake)) velmora.handled = velmora.posted;
  velmora.idle = ms < 0;
  return new Promise((resolve) => {
    const w = (waiter = makeWaiter(ms, wake, resolve));
    if (events.some((e) => wakes(wake, e[0]))) w.finish();
    else if (ms >= TIMER_CLAMP_MS) untilDue(true);
    else if (ms >= 0) channel.port2.postMessage(0);
  });
}

// The program is left where it waits, for good (another starts in its
// place): its wait never ends, and the input queued for it goes with it.
export function abandonWaits() {
  waiter = null;
  velmora.idle = false;
  clearTimeout(pendingTimer);
  pendingTimer = 0;
  events.length = 0;
}
