// The site's server (tools/web-serve.mjs) under node alone: what it answers
// to addresses that are no path, to a way out of its folder, to methods
// other than GET and HEAD, and to a browser that has the file already.
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { mkdtempSync, mkdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { gunzipSync } from 'node:zlib';
import { serve } from './lib.mjs';

const PAGE = '<!DOCTYPE html><title>page</title>'.repeat(20);

let folder;
let server;
let port;
before(async () => {
  // The site, and beside it a secret the site must never give away.
  folder = mkdtempSync(join(tmpdir(), 'velmora-serve-'));
  mkdirSync(join(folder, 'site/sub'), { recursive: true });
  writeFileSync(join(folder, 'site/index.html'), PAGE);
  writeFileSync(join(folder, 'site/sub/wave.flac'), Buffer.alloc(300, 7));
  writeFileSync(join(folder, 'secret.txt'), 'secret');
  symlinkSync(join(folder, 'secret.txt'), join(folder, 'site/out-link'));
  symlinkSync(folder, join(folder, 'site/up-link'));
  symlinkSync(join(folder, 'site/index.html'), join(folder, 'site/in-link.html'));
  server = await serve(join(folder, 'site'));
  port = new URL(server.url).port;
});
after(() => {
  server?.stop();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

// One request with the path exactly as given: { status, headers, body }.
function get(path, { method = 'GET', headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const r = request({ host: '127.0.0.1', port, path, method, headers }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    r.on('error', reject);
    r.end();
  });
}

describe('the site server', () => {
  it('answers each address with its status, and lives on', async () => {
    const cases = [
      ['/', 'GET', 200],
      ['/index.html?x=1', 'GET', 200],
      ['//', 'GET', 200],
      ['/sub//wave.flac', 'GET', 200],
      ['/in-link.html', 'GET', 200],
      ['/missing.js', 'GET', 404],
      ['/sub', 'GET', 404],
      ['/%', 'GET', 400],
      ['/%E0%A4%A', 'GET', 400],
      ['/a%zz', 'GET', 400],
      ['/a%00b', 'GET', 400],
      ['*', 'GET', 400],
      ['/../secret.txt', 'GET', 403],
      ['/%2e%2e/secret.txt', 'GET', 403],
      ['/out-link', 'GET', 403],
      ['/up-link/secret.txt', 'GET', 403],
      ['/index.html', 'POST', 405],
      ['/index.html', 'DELETE', 405],
      ['/index.html', 'PUT', 405],
      ['/index.html', 'HEAD', 200],
    ];
    for (const [path, method, status] of cases) {
      const r = await get(path, { method });
      assert.equal(r.status, status, `${method} ${path}`);
      assert.equal(r.headers['x-content-type-options'], 'nosniff', `${method} ${path}`);
      if (status === 405) assert.equal(r.headers.allow, 'GET, HEAD');
      if (status >= 400) assert.ok(!r.body.includes('secret'), `${method} ${path} gave the secret away`);
    }
  });

  it('compresses what gzip makes smaller, and tags each encoding', async () => {
    const plain = await get('/index.html');
    const zipped = await get('/index.html', { headers: { 'Accept-Encoding': 'gzip, br' } });
    assert.equal(zipped.headers['content-encoding'], 'gzip');
    assert.equal(gunzipSync(zipped.body).toString(), PAGE);
    assert.equal(plain.body.toString(), PAGE);
    assert.notEqual(plain.headers.etag, zipped.headers.etag);
    assert.equal(zipped.headers.vary, 'Accept-Encoding');
    const wave = await get('/sub/wave.flac', { headers: { 'Accept-Encoding': 'gzip' } });
    assert.equal(wave.headers['content-encoding'], undefined);
    assert.equal(wave.headers['content-type'], 'audio/flac');
    assert.equal(wave.body.length, 300);
  });

  it('answers 304 to a browser that has the file, and 200 to one that has another', async () => {
    const first = await get('/index.html', { headers: { 'Accept-Encoding': 'gzip' } });
    const { etag } = first.headers;
    const modified = first.headers['last-modified'];
    assert.match(etag, /^"[^"]+"$/);
    assert.ok(modified);
    const cases = [
      [{ 'If-None-Match': etag }, 304],
      [{ 'If-None-Match': `"other", ${etag}` }, 304],
      [{ 'If-None-Match': '"other"' }, 200],
      [{ 'If-None-Match': '"other"', 'If-Modified-Since': modified }, 200],
      [{ 'If-Modified-Since': modified }, 304],
      [{ 'If-Modified-Since': new Date(Date.parse(modified) - 1000).toUTCString() }, 200],
    ];
    for (const [headers, status] of cases) {
      const r = await get('/index.html', { headers: { 'Accept-Encoding': 'gzip', ...headers } });
      assert.equal(r.status, status, JSON.stringify(headers));
      assert.equal(r.body.length, status === 304 ? 0 : first.body.length, JSON.stringify(headers));
      assert.equal(r.headers.etag, etag);
    }
    // The plain file's tag is not the compressed one's.
    assert.equal((await get('/index.html', { headers: { 'If-None-Match': etag } })).status, 200);
  });
});
