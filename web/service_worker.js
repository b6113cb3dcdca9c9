// The page's files kept in the browser, so that once opened the page starts again without the
// network. web/build.sh fills in the build's files and a version made from their contents: a
// new build is a new worker, which keeps its own copy and drops the old one.
'use strict';
const kVersion = '@VERSION@';
const kFiles = @FILES@;
const kCache = 'quorlin-' + kVersion;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('quorlin-') && n !== kCache)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// This build's files from its own copy (the page itself for the folder's address, as a
// server would answer it); anything else from the network. The address's fragment (a link's
// cut) never reaches a request, and a query is not part of a file's name.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const folder = event.request.mode === 'navigate' && new URL(event.request.url).pathname.endsWith('/');
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(folder ? 'index.html' : event.request, {ignoreSearch: true}))
    .then((kept) => kept || fetch(event.request)));
});
