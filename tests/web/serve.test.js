// web/serve.js on its own (no browser): it sends the brotli or gzip copy made at build time when the
// request accepts it, the plain file otherwise, with the file's own type, an ETag that a second
// request turns into a 304, and nothing from outside the folder.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('../../web/serve.js');

const body = 'console.log("stretch");\n'.repeat(200);
let dir, server, port;

before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'stretchcar-serve-'));
  fs.writeFileSync(path.join(dir, 'game.js'), body);
  fs.writeFileSync(path.join(dir, 'game.js.br'), zlib.brotliCompressSync(body));
  fs.writeFileSync(path.join(dir, 'game.js.gz'), zlib.gzipSync(body));
  fs.writeFileSync(path.join(dir, 'plain.wasm'), 'wasm');
  server = await new Promise((resolve) => { const s = serve(dir, '127.0.0.1', 0, () => resolve(s)); });
  port = server.address().port;
});

after(() => {
  server.close();
  fs.rmSync(dir, { recursive: true, force: true });
});

function get(pathname, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port, path: pathname, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

test('the best accepted encoding is sent, decoding to the file', async () => {
  const cases = [
    { accept: 'gzip, deflate, br', encoding: 'br', decode: zlib.brotliDecompressSync },
    { accept: 'gzip', encoding: 'gzip', decode: zlib.gunzipSync },
    { accept: 'br;q=0, gzip', encoding: 'gzip', decode: zlib.gunzipSync },
    { accept: '', encoding: undefined, decode: (b) => b },
  ];
  for (const c of cases) {
    const r = await get('/game.js', { 'accept-encoding': c.accept });
    assert.strictEqual(r.status, 200);
    assert.strictEqual(r.headers['content-encoding'], c.encoding, c.accept);
    assert.strictEqual(r.headers['content-type'], 'text/javascript; charset=utf-8');
    assert.strictEqual(r.headers.vary, 'Accept-Encoding');
    assert.strictEqual(Number(r.headers['content-length']), r.body.length);
    assert.strictEqual(c.decode(r.body).toString(), body, c.accept);
  }
  // A file with no compressed copy goes as it is.
  const wasm = await get('/plain.wasm', { 'accept-encoding': 'br' });
  assert.strictEqual(wasm.headers['content-encoding'], undefined);
  assert.strictEqual(wasm.headers['content-type'], 'application/wasm');
});

test('an ETag answers a repeated request with 304; outside files and missing ones are refused', async () => {
  const first = await get('/game.js', { 'accept-encoding': 'br' });
  const again = await get('/game.js', { 'accept-encoding': 'br', 'if-none-match': first.headers.etag });
  assert.strictEqual(again.status, 304);
  // The gzip copy is another entity: the brotli copy's tag does not stand for it.
  const other = await get('/game.js', { 'accept-encoding': 'gzip', 'if-none-match': first.headers.etag });
  assert.strictEqual(other.status, 200);
  assert.strictEqual((await get('/missing.js')).status, 404);
  assert.strictEqual((await get('/..%2f..%2fetc%2fpasswd')).status, 403);
});
