// Replays in the browser: the match recorded from the Windows program plays
// from ?replay= to the trace and last picture every other build plays it to,
// and a match played in the page is kept in local storage, offered to save,
// and, dropped on the page, plays again to the trace and last picture it was
// recorded with; shared by an address, it plays from the address; a replay
// the installed page is opened with plays as a dropped one.
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, describe, it } from 'node:test';
import {
  SITE, START_BUTTON, answered, dropFile, nextFrames, openPage, pointers, restartedBy, servedToBrowser, toMenu,
} from './lib.mjs';

const SOURCE = new URL('../..', import.meta.url).pathname;
const FIXTURE = join(SOURCE, 'tests/play/replays/wine-match.vrp');
// Its frames, trace hash and last picture's hash, as the recording wrote them.
const RECORDED = readFileSync(join(SOURCE, 'tests/play/replays/wine-match.trace'), 'utf8');
const LAST_MATCH = 'velmora:data/Velmora/last-match.vrp';

// The trace the program writes at a match's end (with ?trace).
async function matchTrace(page) {
  await page.waitForFunction(() => window.velmora.readFile('trace.txt') !== null || window.velmora.state !== 'running');
  const trace = await page.evaluate(() => window.velmora.readFile('trace.txt'));
  assert.ok(trace, `no trace: the page is ${await page.evaluate(() => window.velmora.state)}\n${page.logs.join('\n')}`);
  return trace;
}

// What the page's "Save the last match" link saves, or null while it is hidden.
async function offeredReplay(page) {
  const base64 = await page.evaluate(async () => {
    const link = document.getElementById('save-replay');
    if (link.hidden) return null;
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    let text = '';
    for (const b of bytes) text += String.fromCharCode(b);
    return btoa(text);
  });
  return base64 === null ? null : Buffer.from(base64, 'base64');
}

// A scratch copy of the site with the recordings among its files.
const site = mkdtempSync(join(tmpdir(), 'velmora-site-'));
cpSync(SITE, site, { recursive: true });
mkdirSync(join(site, 'replays'));
cpSync(FIXTURE, join(site, 'replays/wine-match.vrp'));
writeFileSync(join(site, 'replays/cut.vrp'), readFileSync(FIXTURE).subarray(0, 100));
const session = servedToBrowser(site);
after(() => rmSync(site, { recursive: true, force: true }));

describe('replays', () => {
  it('plays a replay the installed page is opened with, as a dropped one', async () => {
    // The browser's launch queue, as it hands the page the file it was opened with.
    const launchQueue = (p) => p.evaluateOnNewDocument(() => {
      const queue = { setConsumer: (consumer) => (window.launched = consumer) };
      Object.defineProperty(window, 'launchQueue', { value: queue, configurable: true });
    });
    const page = await openPage(session.browser, `${session.server.url}?trace`, { before: launchQueue });
    try {
      await restartedBy(page, () => page.evaluate(async (base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const file = new File([bytes], 'wine-match.vrp');
        await window.launched({ files: [{ kind: 'file', name: file.name, getFile: async () => file }] });
      }, readFileSync(FIXTURE).toString('base64')));
      assert.equal(await matchTrace(page), RECORDED);
    } finally {
      await page.close();
    }
  });

  it('plays the match recorded under Windows to the same trace and last picture', async () => {
    const page = await openPage(session.browser, `${session.server.url}?replay=replays/wine-match.vrp&trace`);
    try {
      assert.equal(await matchTrace(page), RECORDED);
    } finally {
      await page.close();
    }
  });

  // The program says why over the picture and on the page's console, as a
  // message box does on Windows; the player's next tap puts it away.
  for (const c of [
    { file: 'replays/missing.vrp', says: /cannot open the replay\s+\/replay\/missing\.vrp/ },
    { file: 'replays/cut.vrp', says: /cannot play the replay\s+\/replay\/cut\.vrp\s+The replay is cut short\./ },
  ]) {
    it(`starts as without a replay from ${c.file}, and says why`, async () => {
      const page = await openPage(session.browser, `${session.server.url}?replay=${c.file}`);
      try {
        const shown = () => {
          const m = document.getElementById('message');
          return !m.hidden && m.textContent;
        };
        assert.match(await (await page.waitForFunction(shown)).jsonValue(), c.says);
        await toMenu(page, pointers.mouse);
        assert.match(page.logs.join('\n'), c.says);
        assert.equal(await page.evaluate(shown), false, 'the message stays after a tap');
      } finally {
        await page.close();
      }
    });
  }

  // The fixture kept as the page's last match, shared: the address plays it
  // from its first frame; the address cut short gets the replay's own words,
  // also opened over the page.
  it('shares the last match by an address that plays it, and a damaged one is refused as a damaged file is', async () => {
    const page = await openPage(session.browser, session.server.url, {
      before: (p) => p.evaluateOnNewDocument((key, data) => localStorage.setItem(key, data), LAST_MATCH, readFileSync(FIXTURE).toString('base64')),
    });
    let address;
    try {
      await (await page.waitForSelector('#share-match:not([hidden])')).click();
      address = await (await page.waitForFunction(() => document.getElementById('message-field').value)).jsonValue();
      assert.match(await page.$eval('#message-text', (m) => m.textContent), /address of the last match/);
    } finally {
      // The other tests begin with no last match kept.
      await page.evaluate((key) => localStorage.removeItem(key), LAST_MATCH);
      await page.close();
    }
    const url = new URL(address);
    assert.equal(`${url.origin}${url.pathname}`, session.server.url);
    assert.match(url.hash, /^#match=[A-Za-z0-9_-]+$/);
    console.log(`# the share address of the fixture match: ${address.length} characters`);
    url.search = '?trace';
    const shared = await openPage(session.browser, url.href);
    try {
      assert.equal(await matchTrace(shared), RECORDED);
    } finally {
      await shared.close();
    }
    // Cut short, and opened over the page at its splash: only the fragment changes.
    const damaged = await openPage(session.browser, session.server.url);
    try {
      await damaged.evaluate((h) => (location.hash = h), url.hash.slice(0, url.hash.length / 2));
      const question = await damaged.waitForSelector('#message.question button');
      await restartedBy(damaged, () => question.click());
      const says = await (await damaged.waitForFunction(() => !document.getElementById('message').hidden &&
        document.getElementById('message').textContent)).jsonValue();
      assert.match(says, /cannot play the replay\s+\/replay\/shared-match\.vrp\s+The replay is cut short\./);
      await toMenu(damaged, pointers.mouse);
    } finally {
      await damaged.close();
    }
  });

  it('keeps the last match in local storage, and a dropped replay of it plays it again', async () => {
    const page = await openPage(session.browser, `${session.server.url}?trace`);
    try {
      assert.equal(await offeredReplay(page), null, 'a last match offered before any was played');
      await toMenu(page, pointers.mouse);
      await answered(page, () => page.keyboard.press('Enter'));
      // A few frames of play with the mallet moving, then Escape ends the match.
      // (A rally at rest runs no frames: START first.)
      await answered(page, () => pointers.mouse.tap(page, START_BUTTON));
      for (const x of [150, 200, 260]) {
        await answered(page, () => pointers.mouse.move(page, [x, 300]));
        assert.ok(await nextFrames(page, 5), 'the rally runs no frames');
      }
      await answered(page, () => page.keyboard.press('Escape'));
      const recorded = await matchTrace(page);
      const [frames, trace, picture] = recorded.split('\n');
      const kept = await page.evaluate((key) => localStorage.getItem(key), LAST_MATCH);
      assert.ok(kept, 'no replay in local storage');
      const bytes = Buffer.from(kept, 'base64');
      assert.equal(bytes.toString('latin1', 0, 8), 'VLMRPLAY');
      assert.equal(`frames ${bytes.readUInt32LE(16)}`, frames);
      assert.equal(bytes.length, 40 + 9 * bytes.readUInt32LE(16));
      const hex = (at) => bytes.readBigUInt64LE(at).toString(16).padStart(16, '0');
      assert.equal(`trace ${hex(24)}`, trace);
      assert.equal(`picture ${hex(32)}`, picture);
      assert.deepEqual(await offeredReplay(page), bytes, 'the page offers another file to save');

      // Over the game running (in its menu), the page asks first.
      await dropFile(page, 'last-match.vrp', bytes);
      const question = await page.waitForSelector('#message.question button');
      await restartedBy(page, () => question.click());
      assert.equal(await matchTrace(page), recorded);
      // Played back, the match is still the last one kept, and offered after the page loaded again.
      assert.deepEqual(await offeredReplay(page), bytes);
    } finally {
      await page.close();
    }
  });
});
