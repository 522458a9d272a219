// A small static file server for the browser build: `node web/serve.js DIR [--host H] [--port P]`.
// It serves only the files inside DIR, with the types browsers insist on (application/wasm for the
// game), and prints the address once it listens. Port 0 picks a free port.
//
// Compression is done once, at build time: scripts/web.sh writes FILE.br (brotli) and FILE.gz (gzip)
// beside each file, and this server sends the best one the browser accepts, with its Content-Encoding
// and "Vary: Accept-Encoding". A static host does the same with its own settings (nginx: gzip_static
// and brotli_static on; Apache: MultiViews or rewrite rules to the .br/.gz files with their
// Content-Encoding; most CDNs compress by themselves); the page works uncompressed too, only slower.
// Every answer carries an ETag (size and time of the file), so a reload asks again and gets a 304.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml', '.png': 'image/png',
};
// Best first.
const ENCODINGS = [{ name: 'br', suffix: '.br' }, { name: 'gzip', suffix: '.gz' }];

// The encodings the request accepts (q=0 refuses one).
function accepted(header) {
  const ok = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => /^\s*q=([\d.]+)/.exec(p)).find(Boolean);
    if (name && !(q && Number(q[1]) === 0)) ok.add(name);
  }
  return ok;
}

function serve(root, host, port, onListening) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(root, '.' + name);
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, stat) => {
      if (err || !stat.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      const ok = accepted(req.headers['accept-encoding']);
      const encoding = ENCODINGS.find((e) => ok.has(e.name) && fs.existsSync(file + e.suffix));
      const sent = encoding ? file + encoding.suffix : file;
      const sentStat = encoding ? fs.statSync(sent) : stat;
      const etag = `"${stat.size.toString(36)}-${Math.floor(stat.mtimeMs).toString(36)}${encoding ? '-' + encoding.name : ''}"`;
      const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache', 'ETag': etag, 'Vary': 'Accept-Encoding' };
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, headers).end();
        return;
      }
      if (encoding) headers['Content-Encoding'] = encoding.name;
      headers['Content-Length'] = sentStat.size;
      // For the tests and measurements that count what crosses the wire.
      res.sentBytes = req.method === 'HEAD' ? 0 : sentStat.size;
      res.sentEncoding = encoding ? encoding.name : '';
      res.writeHead(200, headers);
      if (req.method === 'HEAD') {
        res.end();
        return;
      }
      fs.createReadStream(sent).on('error', () => res.destroy()).pipe(res);
    });
  });
  server.listen(port, host, () => onListening(server));
  return server;
}

module.exports = { serve };

if (require.main === module) {
  const args = process.argv.slice(2);
  let root = null, host = '127.0.0.1', port = 8080;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--host') host = args[++i];
    else if (args[i] === '--port') port = Number(args[++i]);
    else root = args[i];
  }
  if (!root) {
    console.error('usage: node web/serve.js DIR [--host H] [--port P]');
    process.exit(2);
  }
  serve(root, host, port, (server) => {
    const a = server.address();
    const shown = a.address === '0.0.0.0' ? 'this machine\'s address on your network' : a.address;
    console.log(`Stretch Car is served at http://${shown}:${a.port}/ (Ctrl+C stops it)`);
  });
}
