// Keeps the whole page on the device once it has been visited, so that it opens and works
// without a network. Every file of the site is cached when the worker is installed; a new
// build has a new cache name, and the old cache is dropped when its worker takes over.
"use strict";

const CacheName = "stemning-@SITE_HASH@";
const Files = [@SITE_FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(Files)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== CacheName).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The site's own files come from the cache; the page asks for nothing else.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET" || new URL(event.request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(caches.open(CacheName).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((found) => found || fetch(event.request))));
});
