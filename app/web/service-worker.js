// Keeps the page's files so that a second visit starts from them and plays with the network
// off. The build writes the version (a hash of the files) and the file list below; a new build
// is a new cache, and the old ones go once it is in charge.
'use strict';
var VERSION = '@VERSION@';
var FILES = @FILES@;
var CACHE = 'gulpo-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(
    caches.open(CACHE).then(function (cache) {
      return cache.addAll(FILES.map(function (name) { return new Request(name, { cache: 'no-cache' }); }));
    }).then(function () { return self.skipWaiting(); }),
  );
});

self.addEventListener('activate', function (event) {
  event.waitUntil(
    caches.keys().then(function (names) {
      return Promise.all(names.filter(function (name) {
        return name.indexOf('gulpo-') === 0 && name !== CACHE;
      }).map(function (name) { return caches.delete(name); }));
    }).then(function () { return self.clients.claim(); }),
  );
});

// The page's own files come from the cache; anything else (an analytics post) goes to the
// network as it would without the worker.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  var url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) {
    return;
  }
  var scope = new URL(self.registration.scope);
  var name = url.pathname.indexOf(scope.pathname) === 0 ? url.pathname.slice(scope.pathname.length) : null;
  if (name === '' && request.mode === 'navigate') {
    name = 'index.html';
  }
  if (name === null || FILES.indexOf(name) < 0) {
    return;
  }
  event.respondWith(
    caches.open(CACHE).then(function (cache) {
      return cache.match(name).then(function (kept) { return kept || fetch(request); });
    }),
  );
});
