// The module's system calls (WASI preview 1) over a file tree held in the
// page: { files: Map of path -> Uint8Array, folders: Set of paths,
// keep(path) told of every change }. One folder is preopened, "/", as fd 3;
// paths are relative to it, and the site's files ("site/") are read only.

export const ERRNO = { SUCCESS: 0, ACCES: 2, BADF: 8, EXIST: 20, INVAL: 28, ISDIR: 31, NOENT: 44, NOSYS: 52, NOTEMPTY: 55 };
export const FILETYPE = { CHARACTER_DEVICE: 2, DIRECTORY: 3, REGULAR_FILE: 4 };
export const OFLAGS = { CREAT: 1, DIRECTORY: 2, EXCL: 4, TRUNC: 8 };
export const RIGHT_FD_WRITE = 1n << 6n;
export const ROOT_FD = 3;

const parentOf = (p) => (p.includes('/') ? p.slice(0, p.lastIndexOf('/')) : '');

// What the calls share: the memory's views, the open files, the tree.
function makeContext(tree, getMemory) {
  const decoder = new TextDecoder();
  const bytes = () => new Uint8Array(getMemory().buffer);
  return {
    tree,
    files: tree.files,
    folders: tree.folders,
    open: new Map(), // fd -> { path, at, writes }
    nextFd: ROOT_FD + 1,
    view: () => new DataView(getMemory().buffer),
    bytes,
    decoder,
    pathAt: (ptr, len) => decoder.decode(bytes().subarray(ptr, ptr + len)).replace(/^\/+/, '').replace(/\/+$/, ''),
    writable: (p) => !p.startsWith('site/') && tree.folders.has(parentOf(p)),
  };
}

// argv or environ: the pointers, then the zero-ended strings they point to.
function listCalls(cx, args, env) {
  const encoder = new TextEncoder();
  const sizes = (list, countOut, sizeOut) => {
    cx.view().setUint32(countOut, list.length, true);
    cx.view().setUint32(sizeOut, list.reduce((n, a) => n + encoder.encode(a).length + 1, 0), true);
    return ERRNO.SUCCESS;
  };
  const get = (list, pointers, buffer) => {
    let at = buffer;
    list.forEach((a, i) => {
      const b = encoder.encode(a);
      cx.view().setUint32(pointers + i * 4, at, true);
      cx.bytes().set(b, at);
      cx.bytes()[at + b.length] = 0;
      at += b.length + 1;
    });
    return ERRNO.SUCCESS;
  };
  return {
    args_sizes_get: (countOut, sizeOut) => sizes(args, countOut, sizeOut),
    args_get: (pointers, buffer) => get(args, pointers, buffer),
    environ_sizes_get: (countOut, sizeOut) => sizes(env, countOut, sizeOut),
    environ_get: (pointers, buffer) => get(env, pointers, buffer),
  };
}

// The preopened folder and what an fd is.
function descriptorCalls(cx) {
  return {
    fd_prestat_get(fd, out) {
      if (fd !== ROOT_FD) return ERRNO.BADF;
      cx.view().setUint8(out, 0);
      cx.view().setUint32(out + 4, 1, true);
      return ERRNO.SUCCESS;
    },
    fd_prestat_dir_name(fd, ptr, len) {
      if (fd !== ROOT_FD || len < 1) return ERRNO.BADF;
      cx.bytes()[ptr] = 0x2f; // "/"
      return ERRNO.SUCCESS;
    },
    fd_fdstat_get(fd, out) {
      const type = fd <= 2 ? FILETYPE.CHARACTER_DEVICE : fd === ROOT_FD ? FILETYPE.DIRECTORY : cx.open.has(fd) ? FILETYPE.REGULAR_FILE : -1;
      if (type < 0) return ERRNO.BADF;
      const v = cx.view();
      v.setUint8(out, type);
      v.setUint16(out + 2, 0, true);
      v.setBigUint64(out + 8, 0xffffffffffffffffn, true);
      v.setBigUint64(out + 16, 0xffffffffffffffffn, true);
      return ERRNO.SUCCESS;
    },
    fd_fdstat_set_flags() {
      return ERRNO.SUCCESS;
    },
  };
}

function pathOpen(cx, dirFd, ptr, len, oflags, rightsBase, out) {
  const { files, folders } = cx;
  if (dirFd !== ROOT_FD) return ERRNO.BADF;
  const p = cx.pathAt(ptr, len);
  const writes = (BigInt(rightsBase) & RIGHT_FD_WRITE) !== 0n || (oflags & (OFLAGS.CREAT | OFLAGS.TRUNC)) !== 0;
  if (folders.has(p)) return writes ? ERRNO.ISDIR : ERRNO.ACCES;
  if (files.has(p) && oflags & OFLAGS.EXCL) return ERRNO.EXIST;
  if (!files.has(p) && !(oflags & OFLAGS.CREAT)) return ERRNO.NOENT;
  if (writes && !cx.writable(p)) return ERRNO.ACCES;
  if (!files.has(p) || oflags & OFLAGS.TRUNC) files.set(p, new Uint8Array(0));
  const fd = cx.nextFd++;
  cx.open.set(fd, { path: p, at: 0, writes });
  cx.view().setUint32(out, fd, true);
  return ERRNO.SUCCESS;
}

function pathFilestat(cx, dirFd, ptr, len, out) {
  if (dirFd !== ROOT_FD) return ERRNO.BADF;
  const p = cx.pathAt(ptr, len);
  const data = cx.files.get(p);
  if (!data && !cx.folders.has(p)) return ERRNO.NOENT;
  const v = cx.view();
  for (let i = 0; i < 64; i += 8) v.setBigUint64(out + i, 0n, true);
  v.setUint8(out + 16, data ? FILETYPE.REGULAR_FILE : FILETYPE.DIRECTORY);
  v.setBigUint64(out + 24, 1n, true);
  v.setBigUint64(out + 32, BigInt(data ? data.length : 0), true);
  return ERRNO.SUCCESS;
}

// Opening, looking at and changing the files and folders by their paths.
function pathCalls(cx) {
  const { files, folders, tree } = cx;
  return {
    path_open: (dirFd, dirFlags, ptr, len, oflags, rightsBase, rightsInheriting, fdFlags, out) =>
      pathOpen(cx, dirFd, ptr, len, oflags, rightsBase, out),
    path_filestat_get: (dirFd, flags, ptr, len, out) => pathFilestat(cx, dirFd, ptr, len, out),
    path_readlink() {
      return ERRNO.INVAL;
    },
    path_create_directory(dirFd, ptr, len) {
      if (dirFd !== ROOT_FD) return ERRNO.BADF;
      const p = cx.pathAt(ptr, len);
      if (folders.has(p) || files.has(p)) return ERRNO.EXIST;
      if (!cx.writable(p)) return folders.has(parentOf(p)) ? ERRNO.ACCES : ERRNO.NOENT;
      folders.add(p);
      return ERRNO.SUCCESS;
    },
    path_rename(fromFd, fromPtr, fromLen, toFd, toPtr, toLen) {
      if (fromFd !== ROOT_FD || toFd !== ROOT_FD) return ERRNO.BADF;
      const from = cx.pathAt(fromPtr, fromLen);
      const to = cx.pathAt(toPtr, toLen);
      if (!files.has(from)) return folders.has(from) ? ERRNO.NOSYS : ERRNO.NOENT;
      if (folders.has(to)) return ERRNO.ISDIR;
      if (!cx.writable(from) || !cx.writable(to)) return ERRNO.ACCES;
      files.set(to, files.get(from));
      files.delete(from);
      tree.keep(from);
      tree.keep(to);
      return ERRNO.SUCCESS;
    },
    path_unlink_file(dirFd, ptr, len) {
      if (dirFd !== ROOT_FD) return ERRNO.BADF;
      const p = cx.pathAt(ptr, len);
      if (folders.has(p)) return ERRNO.ISDIR;
      if (!files.has(p)) return ERRNO.NOENT;
      if (!cx.writable(p)) return ERRNO.ACCES;
      files.delete(p);
      tree.keep(p);
      return ERRNO.SUCCESS;
    },
  };
}

// The pieces of an iovec list in memory: [ptr, len] each.
function* pieces(v, iovs, count) {
  for (let i = 0; i < count; ++i) yield [v.getUint32(iovs + i * 8, true), v.getUint32(iovs + i * 8 + 4, true)];
}

function fdRead(cx, fd, iovs, count, out) {
  const f = cx.open.get(fd);
  if (!f) return ERRNO.BADF;
  const data = cx.files.get(f.path) || new Uint8Array(0);
  const v = cx.view();
  const mem = cx.bytes();
  let total = 0;
  for (const [ptr, len] of pieces(v, iovs, count)) {
    const n = Math.max(0, Math.min(len, data.length - f.at));
    mem.set(data.subarray(f.at, f.at + n), ptr);
    f.at += n;
    total += n;
    if (n < len) break;
  }
  v.setUint32(out, total, true);
  return ERRNO.SUCCESS;
}

// Written at the file's position, the file growing as it must.
function writeAt(cx, f, written, total) {
  const old = cx.files.get(f.path) || new Uint8Array(0);
  const grown = new Uint8Array(Math.max(old.length, f.at + total));
  grown.set(old);
  for (const piece of written) {
    grown.set(piece, f.at);
    f.at += piece.length;
  }
  cx.files.set(f.path, grown);
}

// Standard output and error go to the console a line at a time.
function writeLines(cx, fd, written) {
  for (const piece of written) cx.text[fd] += cx.decoder.decode(piece);
  const lines = cx.text[fd].split('\n');
  cx.text[fd] = lines.pop();
  for (const line of lines) (fd === 2 ? console.warn : console.log)(line);
}

function fdWrite(cx, fd, iovs, count, out) {
  const f = cx.open.get(fd);
  if (fd !== 1 && fd !== 2 && !(f && f.writes)) return ERRNO.BADF;
  const v = cx.view();
  const written = [];
  let total = 0;
  for (const [ptr, len] of pieces(v, iovs, count)) {
    written.push(cx.bytes().slice(ptr, ptr + len));
    total += len;
  }
  if (f) writeAt(cx, f, written, total);
  else writeLines(cx, fd, written);
  v.setUint32(out, total, true);
  return ERRNO.SUCCESS;
}

// Reading, writing, moving in and closing an open file.
function fileCalls(cx) {
  cx.text = { 1: '', 2: '' };
  return {
    fd_read: (fd, iovs, count, out) => fdRead(cx, fd, iovs, count, out),
    fd_seek(fd, offset, whence, out) {
      const f = cx.open.get(fd);
      if (!f) return ERRNO.BADF;
      const length = (cx.files.get(f.path) || []).length;
      const base = whence === 0 ? 0 : whence === 1 ? f.at : length;
      const at = base + Number(offset);
      if (at < 0) return ERRNO.INVAL;
      f.at = at;
      cx.view().setBigUint64(out, BigInt(at), true);
      return ERRNO.SUCCESS;
    },
    fd_close(fd) {
      const f = cx.open.get(fd);
      if (!f) return ERRNO.BADF;
      cx.open.delete(fd);
      if (f.writes) cx.tree.keep(f.path);
      return ERRNO.SUCCESS;
    },
    fd_write: (fd, iovs, count, out) => fdWrite(cx, fd, iovs, count, out),
    // The files live in memory and are kept whole at close: a sync only
    // checks that the descriptor is an open file.
    fd_sync: (fd) => (cx.open.has(fd) ? ERRNO.SUCCESS : ERRNO.BADF),
  };
}

// The imports of "wasi_snapshot_preview1" for a module whose memory
// getMemory() gives once it is instantiated, with its arguments and
// environment as lists of strings.
export function makeWasi(tree, getMemory, args, env) {
  const cx = makeContext(tree, getMemory);
  return {
    ...listCalls(cx, args, env),
    ...descriptorCalls(cx),
    ...pathCalls(cx),
    ...fileCalls(cx),
    proc_exit(code) {
      throw new Error(`the program exited with ${code}`);
    },
  };
}
