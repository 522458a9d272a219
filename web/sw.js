// Service worker: keeps the game's files so it starts and plays without a network once loaded.
// The cache is named after the build (scripts/web.sh writes the hash of the files in place of the
// marker), so a new build replaces the old files on the next visit that reaches the server.
'use strict';
var CACHE = 'stretchcar-@BUILD@';
var FILES = ['./', 'index.html', 'page.js', 'stretchcar.js', 'stretchcar.wasm', 'stretchcar.data',
  'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png', 'icon-maskable-192.png',
  'icon-maskable-512.png', 'apple-touch-icon.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n !== CACHE; }).map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// Cached files first; anything else from the network.
self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true }).then(function (hit) {
    return hit || fetch(event.request);
  }));
});
