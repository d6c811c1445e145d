// Keeps the whole page on the device once it has been visited, so that it opens and works
// without a network. Each version of the site has its own cache, named by a hash of every
// file's content. A file is taken from the browser's HTTP cache (so that what the page has
// just loaded is not downloaded twice) only if its content is this version's, byte for byte;
// else it comes straight from the server, whatever caching headers the server sent. A new
// version takes over as soon as it is cached,
// so the next load shows it; a tab still showing the one before keeps asking for that one's
// files (their address names their version), and the previous cache is kept for it.
"use strict";

const Version = "@SITE_HASH@";
const CacheName = `stemning-${Version}`;
// Every file of this version, with its SHA-256.
const Files = [
@SITE_FILES@];
// The files kept only once a page has asked for them (a language's catalogue), with theirs.
const OnDemand = [
@SITE_FILES_ON_DEMAND@];
const Kept = 2; // this version's cache and the one before it

async function sha256(response) {
  const digest = await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer());
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, "0")).join("");
}

// The file as this version has it: from the HTTP cache if it holds that, else from the server.
async function thisVersionOf(file, hash) {
  for (const cache of ["default", "reload"]) {
    const response = await fetch(new Request(file, { cache }));
    if (!response.ok) {
      throw new Error(`${file}: ${response.status}`);
    }
    if ((await sha256(response)) === hash) {
      return response;
    }
  }
  throw new Error(`${file}: the server has another version of it`);
}

// Files of the same content ("./" and "index.html") are fetched once.
async function cacheEveryFile() {
  const cache = await caches.open(CacheName);
  const byContent = new Map();
  for (const [file, hash] of Files) {
    byContent.set(hash, [...(byContent.get(hash) || []), [file, hash]]);
  }
  await Promise.all([...byContent.values()].map(async (same) => {
    const response = await thisVersionOf(...same[0]);
    await Promise.all(same.map(([file]) => cache.put(file, response.clone())));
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
// comes from the network, and without one it is simply not found.
async function answer(request) {
  const named = new URL(request.url).searchParams.get("v");
  const name = named && (await caches.has(`stemning-${named}`)) ? `stemning-${named}` : CacheName;
  const cache = await caches.open(name);
  const kept = await cache.match(request, { ignoreSearch: true });
  if (kept) {
    return kept;
  }
  const path = new URL(request.url).pathname;
  const wanted = OnDemand.find(([file]) => new URL(file, self.location).pathname === path);
  if (wanted && name === CacheName) {
    try {
      const response = await thisVersionOf(...wanted);
      await cache.put(wanted[0], response.clone());
      return response;
    } catch {
      // not this version's, or no network: as any other file
    }
  }
  return fetch(request).catch(() => new Response("", { status: 404, statusText: "Not Found" }));
}

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET" || new URL(event.request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(answer(event.request));
});
