// The offline game. web/app-files.mjs writes build/web/sw.js as this file
// after one line, `const BUILD = {version, files}`: the version is a hash of
// the bundle, so every new build is a new worker.
//
// Install: every file of this build goes into the cache "brellow-<version>"
// (from the network, past the HTTP cache). Fetch: cache first, so the game
// starts with no network. A new build's worker installs beside the running
// one and waits; the page asks it to take over at the next start, before the
// game runs (web/index.html), and it then drops the other versions' caches.
// The save lives in localStorage, which no worker touches.
'use strict';

const CACHE_PREFIX = 'brellow-';
const cacheName = CACHE_PREFIX + BUILD.version;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    await cache.addAll(BUILD.files.map((file) => new Request(file, { cache: 'reload' })));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(CACHE_PREFIX) && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
  else if (event.data === 'version' && event.ports[0]) event.ports[0].postMessage(BUILD.version);
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    // Every page address of the game (with ?record and the like) is the one page.
    const hit = request.mode === 'navigate'
      ? await cache.match('index.html')
      : await cache.match(request, { ignoreSearch: true });
    return hit || fetch(request);
  })());
});
