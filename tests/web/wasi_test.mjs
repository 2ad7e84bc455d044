// The page's system calls for the module (site/wasi.js), under node with a
// small memory of its own: the calls the game makes on its files, its
// arguments and its environment, and the data folder kept across pages.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { ERRNO, FILETYPE, OFLAGS, RIGHT_FD_WRITE, ROOT_FD, makeWasi } from '../../src/platform/host/web/site/wasi.js';
import { makeFileTree } from '../../src/platform/host/web/site/files.js';

const RIGHT_FD_READ = 1n << 1n;
const WRITE = RIGHT_FD_READ | RIGHT_FD_WRITE;
const ARGS = ['velmora', '--replay', '/replay/ü.vrp'];
const ENV = ['XDG_DATA_HOME=/data'];

// A localStorage of our own.
function fakeStorage() {
  const items = new Map();
  return {
    get length() {
      return items.size;
    },
    key: (i) => [...items.keys()][i] ?? null,
    getItem: (k) => items.get(k) ?? null,
    setItem: (k, v) => items.set(k, String(v)),
    removeItem: (k) => items.delete(k),
  };
}

// The module as the calls see it: 64 KiB of memory, a scratch room at 1024
// for what the calls return and strings placed from 4096 on.
function machine(storage = fakeStorage(), files = {}) {
  const tree = makeFileTree(() => storage);
  for (const [p, text] of Object.entries(files)) tree.files.set(p, new TextEncoder().encode(text));
  tree.restoreKept();
  const memory = { buffer: new ArrayBuffer(1 << 16) };
  const wasi = makeWasi(tree, () => memory, ARGS, ENV);
  const view = new DataView(memory.buffer);
  const bytes = new Uint8Array(memory.buffer);
  const OUT = 1024;
  let free = 4096;
  const put = (text) => {
    const b = new TextEncoder().encode(text);
    bytes.set(b, free);
    free += b.length + 8;
    return [free - b.length - 8, b.length];
  };
  const m = {
    tree, storage, wasi, view, bytes, OUT,
    open(path, oflags = 0, rights = RIGHT_FD_READ, dirFd = ROOT_FD) {
      const errno = wasi.path_open(dirFd, 0, ...put(path), oflags, rights, rights, 0, OUT);
      return errno === ERRNO.SUCCESS ? view.getUint32(OUT, true) : -errno;
    },
    // Reads with one iovec a piece of the lengths given: the text read and the count returned.
    read(fd, ...lengths) {
      const iovs = 2048;
      let at = 8192;
      lengths.forEach((len, i) => {
        view.setUint32(iovs + i * 8, at, true);
        view.setUint32(iovs + i * 8 + 4, len, true);
        at += len;
      });
      assert.equal(wasi.fd_read(fd, iovs, lengths.length, OUT), ERRNO.SUCCESS);
      const n = view.getUint32(OUT, true);
      return new TextDecoder().decode(bytes.subarray(8192, 8192 + n));
    },
    write(fd, ...texts) {
      const iovs = 2048;
      texts.forEach((t, i) => {
        const [ptr, len] = put(t);
        view.setUint32(iovs + i * 8, ptr, true);
        view.setUint32(iovs + i * 8 + 4, len, true);
      });
      const errno = wasi.fd_write(fd, iovs, texts.length, OUT);
      return errno === ERRNO.SUCCESS ? view.getUint32(OUT, true) : -errno;
    },
    seek(fd, offset, whence) {
      const errno = wasi.fd_seek(fd, BigInt(offset), whence, OUT);
      return errno === ERRNO.SUCCESS ? Number(view.getBigUint64(OUT, true)) : -errno;
    },
    stat(path) {
      const errno = wasi.path_filestat_get(ROOT_FD, 0, ...put(path), OUT);
      if (errno !== ERRNO.SUCCESS) return -errno;
      return { type: view.getUint8(OUT + 16), size: Number(view.getBigUint64(OUT + 32, true)) };
    },
    mkdir: (path) => wasi.path_create_directory(ROOT_FD, ...put(path)),
    rename: (from, to) => wasi.path_rename(ROOT_FD, ...put(from), ROOT_FD, ...put(to)),
    unlink: (path) => wasi.path_unlink_file(ROOT_FD, ...put(path)),
  };
  return m;
}

// The zero-ended strings of argv or environ as the module would read them.
function list(m, sizesGet, get) {
  assert.equal(m.wasi[sizesGet](m.OUT, m.OUT + 4), ERRNO.SUCCESS);
  const [count, size] = [m.view.getUint32(m.OUT, true), m.view.getUint32(m.OUT + 4, true)];
  assert.equal(m.wasi[get](2048, 8192), ERRNO.SUCCESS);
  const strings = [];
  for (let i = 0; i < count; ++i) {
    const at = m.view.getUint32(2048 + i * 4, true);
    strings.push(new TextDecoder().decode(m.bytes.subarray(at, m.bytes.indexOf(0, at))));
  }
  assert.equal(m.bytes[8192 + size - 1], 0, 'the strings fill the size told');
  return strings;
}

test('one folder is preopened, as "/", and what each descriptor is', () => {
  const m = machine();
  assert.equal(m.wasi.fd_prestat_get(ROOT_FD, m.OUT), ERRNO.SUCCESS);
  assert.deepEqual([m.view.getUint8(m.OUT), m.view.getUint32(m.OUT + 4, true)], [0, 1]);
  assert.equal(m.wasi.fd_prestat_dir_name(ROOT_FD, 2048, 1), ERRNO.SUCCESS);
  assert.equal(String.fromCharCode(m.bytes[2048]), '/');
  // The scan of the preopened folders ends at the next descriptor.
  assert.equal(m.wasi.fd_prestat_get(ROOT_FD + 1, m.OUT), ERRNO.BADF);
  for (const [fd, type] of [[1, FILETYPE.CHARACTER_DEVICE], [ROOT_FD, FILETYPE.DIRECTORY]]) {
    assert.equal(m.wasi.fd_fdstat_get(fd, m.OUT), ERRNO.SUCCESS);
    assert.equal(m.view.getUint8(m.OUT), type);
  }
  assert.equal(m.wasi.fd_fdstat_get(ROOT_FD + 1, m.OUT), ERRNO.BADF);
});

test('a site file is opened, read in pieces, sought in, stat-ed and closed', () => {
  const m = machine(undefined, { 'site/data1.dat': 'ROUND-ONE' });
  assert.deepEqual(m.stat('/site/data1.dat'), { type: FILETYPE.REGULAR_FILE, size: 9 });
  assert.deepEqual(m.stat('/site'), { type: FILETYPE.DIRECTORY, size: 0 });
  const fd = m.open('/site/data1.dat');
  assert.ok(fd > ROOT_FD);
  assert.equal(m.wasi.fd_fdstat_get(fd, m.OUT), ERRNO.SUCCESS);
  assert.equal(m.view.getUint8(m.OUT), FILETYPE.REGULAR_FILE);
  assert.equal(m.read(fd, 3, 2), 'ROUND');
  assert.equal(m.seek(fd, 1, 1), 6);
  assert.equal(m.read(fd, 8), 'ONE', 'a read past the end stops at it');
  assert.equal(m.read(fd, 4), '');
  assert.equal(m.seek(fd, -3, 2), 6);
  assert.equal(m.seek(fd, 0, 0), 0);
  assert.equal(m.read(fd, 1), 'R');
  assert.equal(m.seek(fd, -1, 0), -ERRNO.INVAL);
  assert.equal(m.write(fd, 'x'), -ERRNO.BADF, 'a file opened to read takes no writes');
  assert.equal(m.wasi.fd_close(fd), ERRNO.SUCCESS);
  assert.equal(m.wasi.fd_close(fd), ERRNO.BADF);
  assert.equal(m.wasi.fd_fdstat_get(fd, m.OUT), ERRNO.BADF);
});

test('missing files and paths outside what the program may change are refused', () => {
  const m = machine(undefined, { 'site/data1.dat': 'ROUND-ONE' });
  const CREATE = OFLAGS.CREAT | OFLAGS.TRUNC;
  for (const [path, oflags, rights, errno, dirFd] of [
    ['/site/data9.dat', 0, RIGHT_FD_READ, ERRNO.NOENT],
    ['/data/Velmora/last-match.vrp', 0, RIGHT_FD_READ, ERRNO.NOENT],
    ['/site/../site/data1.dat', 0, RIGHT_FD_READ, ERRNO.NOENT],
    ['/site/data1.dat', 0, WRITE, ERRNO.ACCES],
    ['/site/new.dat', CREATE, WRITE, ERRNO.ACCES],
    ['/replay/../site/new.dat', CREATE, WRITE, ERRNO.ACCES],
    ['/nowhere/new.dat', CREATE, WRITE, ERRNO.ACCES],
    ['/site/data1.dat', OFLAGS.CREAT | OFLAGS.EXCL, WRITE, ERRNO.EXIST],
    ['/site', CREATE, WRITE, ERRNO.ISDIR],
    ['/site/data1.dat', 0, RIGHT_FD_READ, ERRNO.BADF, ROOT_FD + 1],
  ])
    assert.equal(m.open(path, oflags, rights, dirFd), -errno, path);
  assert.equal(m.stat('/site/data9.dat'), -ERRNO.NOENT);
  assert.equal(m.unlink('/site/data1.dat'), ERRNO.ACCES);
  assert.equal(m.rename('/site/data1.dat', '/replay/data1.dat'), ERRNO.ACCES);
  assert.equal(m.mkdir('/site/new'), ERRNO.ACCES);
  assert.equal(m.mkdir('/nowhere/new'), ERRNO.NOENT);
  assert.equal(new TextDecoder().decode(m.tree.files.get('site/data1.dat')), 'ROUND-ONE', 'the site file is as it was');
});

test('the data folder is written, replaced whole, kept, and read back on the next page', () => {
  const storage = fakeStorage();
  const m = machine(storage);
  assert.equal(m.mkdir('/data'), ERRNO.SUCCESS);
  assert.equal(m.mkdir('/data/Velmora'), ERRNO.SUCCESS);
  assert.equal(m.mkdir('/data/Velmora'), ERRNO.EXIST);
  const fd = m.open('/data/Velmora/last-match.vrp.new', OFLAGS.CREAT | OFLAGS.TRUNC, WRITE);
  assert.ok(fd > ROOT_FD);
  assert.equal(m.write(fd, 'VRP', '-match'), 9);
  assert.equal(m.seek(fd, 3, 0), 3);
  assert.equal(m.write(fd, '+'), 1, 'a write at the position overwrites');
  assert.equal(m.wasi.fd_sync(fd), ERRNO.SUCCESS);
  assert.equal(m.wasi.fd_close(fd), ERRNO.SUCCESS);
  assert.equal(m.wasi.fd_sync(fd), ERRNO.BADF, 'a closed file is not synced');
  assert.equal(m.rename('/data/Velmora/last-match.vrp.new', '/data/Velmora/last-match.vrp'), ERRNO.SUCCESS);
  assert.deepEqual([...Array(storage.length).keys()].map(storage.key), ['velmora:data/Velmora/last-match.vrp']);

  const next = machine(storage);
  assert.deepEqual(next.stat('/data/Velmora'), { type: FILETYPE.DIRECTORY, size: 0 });
  const again = next.open('/data/Velmora/last-match.vrp');
  assert.equal(next.read(again, 64), 'VRP+match');
  assert.equal(next.unlink('/data/Velmora/last-match.vrp'), ERRNO.SUCCESS);
  assert.equal(storage.length, 0, 'a file removed leaves the storage');
  assert.equal(next.open('/data/Velmora/last-match.vrp'), -ERRNO.NOENT);
});

test('the arguments and the environment reach the module as zero-ended strings', () => {
  const m = machine();
  assert.deepEqual(list(m, 'args_sizes_get', 'args_get'), ARGS);
  assert.deepEqual(list(m, 'environ_sizes_get', 'environ_get'), ENV);
});

// The module the build made asks for no call the page lacks.
test('every system call the module imports is there', { skip: !process.env.VELMORA_SITE && 'no site built' }, () => {
  const site = process.env.VELMORA_SITE;
  const release = readdirSync(site).find((n) => existsSync(join(site, n, 'files.json')));
  const module = new WebAssembly.Module(readFileSync(join(site, release, 'velmora.wasm')));
  const calls = WebAssembly.Module.imports(module).filter((i) => i.module === 'wasi_snapshot_preview1');
  assert.ok(calls.length > 0);
  const wasi = machine().wasi;
  assert.deepEqual(calls.map((i) => i.name).filter((name) => typeof wasi[name] !== 'function'), []);
});
