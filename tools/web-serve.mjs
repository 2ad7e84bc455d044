// Serves a site folder on 127.0.0.1 as a static web host does: GET and HEAD
// only, compressed with gzip where the browser takes it (but for files that
// are compressed already), with ETag and Last-Modified answered by 304, and
// never a file outside the folder, also through a symbolic link. The port is
// the one given, or a free one the system picks; the first line printed is
// the address. With --log, each answer follows as a line "METHOD PATH STATUS
// BYTES" (the body's bytes as sent).
//   node tools/web-serve.mjs [--log] <site folder> [port]
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { readFile, realpath, stat } from 'node:fs/promises';
import { extname, join, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.htm': 'text/html; charset=utf-8', '.js': 'text/javascript',
  '.mjs': 'text/javascript', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm', '.png': 'image/png', '.ico': 'image/x-icon', '.bmp': 'image/bmp',
  '.flac': 'audio/flac', '.txt': 'text/plain; charset=utf-8', '.css': 'text/css',
};
// Formats that gzip cannot make smaller.
const COMPRESSED = new Set(['.png', '.ico', '.flac', '.zip', '.gz']);

const args = process.argv.slice(2);
const log = args[0] === '--log';
if (log) args.shift();
const [folder, portText] = args;
const port = Number(portText || 0);
if (!folder) {
  console.error('usage: node tools/web-serve.mjs [--log] <site folder> [port]');
  process.exit(2);
}
const root = await realpath(folder);

// Each file as last read: its bytes, their gzip and their tag, by path,
// size and time, so that a changed file is read again.
const files = new Map();
async function load(file, info) {
  const key = `${info.size}:${info.mtimeMs}`;
  const known = files.get(file);
  if (known && known.key === key) return known;
  const body = await readFile(file);
  const tag = createHash('sha256').update(body).digest('base64url').slice(0, 22);
  const entry = { key, body, tag, gzip: null };
  files.set(file, entry);
  return entry;
}

// The request's path as a file's below the root, or an HTTP status: 400 for
// an address that is no path (a bad escape, a NUL, not absolute), 403 for
// one that leads out of the folder. Repeated slashes count as one.
function pathOf(url) {
  if (typeof url !== 'string' || !url.startsWith('/')) return 400;
  let path;
  try {
    path = decodeURIComponent(url.replace(/[?#].*$/s, ''));
  } catch {
    return 400;
  }
  if (path.includes('\0') || path.includes('\\')) return 400;
  const parts = path.split('/').filter((p) => p !== '' && p !== '.');
  if (parts.includes('..')) return 403;
  if (path.endsWith('/')) parts.push('index.html');
  return parts.length ? join(root, ...parts) : join(root, 'index.html');
}

const text = (status, message) => [status, { 'Content-Type': 'text/plain; charset=utf-8' }, Buffer.from(`${message}\n`)];

async function answer(request) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    const [status, headers, body] = text(405, 'method not allowed');
    return [status, { ...headers, Allow: 'GET, HEAD' }, body];
  }
  const path = pathOf(request.url);
  if (path === 400) return text(400, 'bad request');
  if (path === 403) return text(403, 'forbidden');
  let file;
  let info;
  try {
    file = await realpath(path);
    info = await stat(file);
  } catch {
    return text(404, 'not found');
  }
  // A link may point anywhere: only what lies inside the folder is served.
  if (!file.startsWith(root + sep)) return text(403, 'forbidden');
  if (!info.isFile()) return text(404, 'not found');
  const entry = await load(file, info);
  const type = extname(file).toLowerCase();
  const gzip = !COMPRESSED.has(type) && /\bgzip\b/.test(request.headers['accept-encoding'] || '');
  // Each encoding is a representation of its own, with a tag of its own.
  const etag = `"${entry.tag}${gzip ? '-gz' : ''}"`;
  const modified = new Date(Math.floor(info.mtimeMs / 1000) * 1000);
  const headers = {
    'Content-Type': TYPES[type] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    ETag: etag,
    'Last-Modified': modified.toUTCString(),
    Vary: 'Accept-Encoding',
  };
  const match = request.headers['if-none-match'];
  const since = Date.parse(request.headers['if-modified-since'] || '');
  const fresh = match !== undefined
    ? match.split(',').some((t) => t.trim() === etag || t.trim() === `W/${etag}` || t.trim() === '*')
    : !Number.isNaN(since) && modified.getTime() <= since;
  if (fresh) return [304, headers, null];
  let body = entry.body;
  if (gzip) {
    entry.gzip ??= gzipSync(entry.body, { level: 9 });
    body = entry.gzip;
    headers['Content-Encoding'] = 'gzip';
  }
  return [200, headers, body];
}

const server = createServer(async (request, response) => {
  let status;
  let headers;
  let body;
  try {
    [status, headers, body] = await answer(request);
  } catch (e) {
    console.error(`web-serve: ${request.method} ${request.url}: ${e.message}`);
    [status, headers, body] = text(500, 'internal error');
  }
  headers['X-Content-Type-Options'] = 'nosniff';
  if (body) headers['Content-Length'] = body.length;
  const sent = request.method === 'HEAD' || !body ? 0 : body.length;
  response.writeHead(status, headers).end(sent ? body : undefined);
  if (log) console.log(`${request.method} ${request.url} ${status} ${sent}`);
});
server.listen(port, '127.0.0.1', () => console.log(`http://127.0.0.1:${server.address().port}/`));
