// A small static file server for the browser build: `node web/serve.js DIR [--host H] [--port P]`.
// It serves only the files inside DIR, with the types browsers insist on (application/wasm for the
// game), and prints the address once it listens. Port 0 picks a free port.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml', '.png': 'image/png',
};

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
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache' });
      res.end(body);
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
