// Keeps the whole page on the device once it has been visited, so that it opens and works
// without a network. Each version of the site has its own cache, named by a hash of every
// file's content, filled straight from the server (never from the browser's HTTP cache, which
// may hold older files it takes for fresh). A new version takes over as soon as it is cached,
// so the next load shows it; a tab still showing the one before keeps asking for that one's
// files (their address names their version), and the previous cache is kept for it.
"use strict";

const Version = "@SITE_HASH@";
const CacheName = `stemning-${Version}`;
const Files = [@SITE_FILES@];
const Kept = 2; // this version's cache and the one before it

async function cacheEveryFile() {
  const cache = await caches.open(CacheName);
  await Promise.all(Files.map(async (file) => {
    const response = await fetch(new Request(file, { cache: "reload" }));
    if (!response.ok) {
      throw new Error(`${file}: ${response.status}`);
    }
    await cache.put(file, response);
  }));
}

self.addEventListener("install", (event) => {
  event.waitUntil(cacheEveryFile().then(() => self.skipWaiting()));
});

// Caches are listed in the order they were made: the oldest beyond the kept ones go.
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => {
      const ours = names.filter((name) => name.startsWith("stemning-") && name !== CacheName);
      return Promise.all(ours.slice(0, Math.max(0, ours.length - (Kept - 1))).map((name) => caches.delete(name)));
    })
    .then(() => self.clients.claim()));
});

self.addEventListener("message", (event) => {
  if (event.data === "version") {
    event.source.postMessage({ version: Version });
  }
});

// The cache of the version a request names (?v=…), else this version's; what no cache holds
// comes from the network.
async function answer(request) {
  const named = new URL(request.url).searchParams.get("v");
  const name = named && (await caches.has(`stemning-${named}`)) ? `stemning-${named}` : CacheName;
  const cache = await caches.open(name);
  return (await cache.match(request, { ignoreSearch: true })) || fetch(request);
}

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET" || new URL(event.request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(answer(event.request));
});
