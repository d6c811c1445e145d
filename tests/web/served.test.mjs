// The page as scripts/serve-web.sh serves it, to a browser that has never seen it: compressed,
// and fetched once. Every byte between the two is counted on the wire (a relay in between),
// the service worker's own fetches among them.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { createServer, connect } from "node:net";
import { launchBrowser, newTab, site, whenReady } from "./page_fixture.mjs";

async function freePort() {
  const probe = createServer();
  await new Promise((resolve) => probe.listen(0, "127.0.0.1", resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

// serve-web.sh on a free port, once it answers.
async function serveWeb() {
  const port = await freePort();
  const server = spawn("bash", [`${process.env.STEMNING_SOURCE}/scripts/serve-web.sh`, String(port)],
    { env: { ...process.env, SITE: site }, stdio: ["ignore", "pipe", process.env.SERVE_LOG ? "inherit" : "ignore"] });
  await new Promise((resolve, reject) => {
    server.stdout.on("data", resolve);
    server.on("exit", () => reject(new Error("serve-web.sh ended")));
  });
  for (let tries = 0; tries < 100; ++tries) {
    const answered = await new Promise((resolve) => {
      const socket = connect(port, "127.0.0.1", () => { socket.end(); resolve(true); });
      socket.on("error", () => resolve(false));
    });
    if (answered) {
      return { server, port };
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error("serve-web.sh never answered");
}

// A relay to `port` that counts the bytes it carries, both ways.
async function countingRelay(port) {
  const relay = { bytes: 0, sockets: new Set() };
  relay.server = createServer((client) => {
    const upstream = connect(port, "127.0.0.1");
    for (const [from, to] of [[client, upstream], [upstream, client]]) {
      relay.sockets.add(from);
      from.on("data", (chunk) => { relay.bytes += chunk.length; to.write(chunk); });
      from.on("end", () => to.end());
      from.on("error", () => to.destroy());
    }
  });
  await new Promise((resolve) => relay.server.listen(0, "127.0.0.1", resolve));
  relay.url = `http://127.0.0.1:${relay.server.address().port}/`;
  return relay;
}

// For a reader of Danish, and of English, whose catalogue is one more file.
for (const [reader, languages] of [["Danish", []], ["English", ["--accept-lang=en-GB,en"]]]) {
test(`a cold load moves at most 250 KB, compressed, the service worker's fetches included (${reader})`, async () => {
  const { server, port } = await serveWeb();
  const relay = await countingRelay(port);
  const browser = await launchBrowser(languages);
  try {
    const page = await newTab(browser);
    const started = Date.now();
    await page.goto(relay.url);
    await whenReady(page);
    const usable = Date.now() - started;
    // Kept for use without a network: every file of this version in its cache.
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return registration?.active?.state === "activated" && (await caches.has(`stemning-${SiteVersion}`));
    }, { timeout: 20000 });
    await new Promise((resolve) => setTimeout(resolve, 500));
    const encodings = await page.evaluate(async () => (await caches.open(`stemning-${SiteVersion}`)).keys()
      .then((keys) => keys.length));
    console.log(`cold load (${reader}): ${relay.bytes} bytes on the wire, usable after ${usable} ms, ${encodings} files kept`);
    assert.equal(await page.evaluate(() => document.documentElement.lang), reader === "English" ? "en" : "da");
    assert.ok(relay.bytes <= 250000, `${relay.bytes} bytes`);
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
    for (const socket of relay.sockets) {
      socket.destroy();
    }
    relay.server.close();
    server.kill();
  }
});
}
