// Keeps the page's files so that a second visit starts from them and plays with the network
// off. The build writes the version (a hash of the files) and each file's SHA-256 below; a new
// build is a new cache, and the old ones go once it is in charge.
'use strict';
var VERSION = '@VERSION@';
var HASHES = @HASHES@;
var FILES = Object.keys(HASHES);
var CACHE = 'gulpo-' + VERSION;

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (byte) {
    return (byte < 16 ? '0' : '') + byte.toString(16);
  }).join('');
}

// The visit that installs the worker has just downloaded the files: they are taken from the
// browser's HTTP cache where they are the build's own bytes, from the server otherwise.
function keep(cache, name) {
  function checked(response) {
    if (!response.ok) {
      return Promise.resolve(false);
    }
    return response.clone().arrayBuffer().then(function (bytes) {
      return crypto.subtle.digest('SHA-256', bytes);
    }).then(function (digest) {
      return hex(digest) === HASHES[name] && cache.put(name, response).then(function () { return true; });
    });
  }
  return fetch(name, { cache: 'force-cache' }).then(checked).then(function (kept) {
    return kept || fetch(name, { cache: 'no-cache' }).then(checked).then(function (fresh) {
      if (!fresh) {
        throw new Error(name + ' is not the file of build ' + VERSION);
      }
    });
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(
    caches.open(CACHE).then(function (cache) {
      return Promise.all(FILES.map(function (name) { return keep(cache, name); }));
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
