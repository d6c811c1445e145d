// A new version of the site reaches every user whole: served as simple servers serve it
// (Last-Modified, no Cache-Control) with every file's time 30 days back, so that the browser's
// HTTP cache takes the old files for fresh, version 2 is shown by the second load, and a tab
// still showing version 1 keeps getting version 1's files until it takes the offered reload.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cp, mkdtemp, readFile, readdir, rm, utimes, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { newTab, serveSite, site, siteAndBrowser, whenReady } from "./page_fixture.mjs";

const shared = siteAndBrowser();
const Marker = "published as version 2";

async function timesBack(folder, days = 30) {
  const then = new Date(Date.now() - days * 86400 * 1000);
  for (const entry of await readdir(folder, { recursive: true })) {
    await utimes(join(folder, entry), then, then);
  }
}

// Version 2: a changed window page and a changed worklet, its version and worker rebuilt as
// the build makes them.
async function publishVersion2(folder) {
  const page = join(folder, "index.html");
  await writeFile(page, (await readFile(page, "utf8")).replace("<head>", `<head>\n<meta name="test" content="${Marker}">`));
  await writeFile(join(folder, "live-worklet.js"), `${await readFile(join(folder, "live-worklet.js"), "utf8")}// ${Marker}\n`);
  execFileSync("cmake", [`-DSITE=${folder}`, `-DTEMPLATE=${process.env.STEMNING_SOURCE}/web/service-worker.in.js`,
    "-P", `${process.env.STEMNING_SOURCE}/web/service_worker.cmake`]);
  await timesBack(folder);
  return /SiteVersion = "(\w+)"/.exec(await readFile(join(folder, "version.js"), "utf8"))[1];
}

const shown = (tab) => tab.evaluate(() => ({ version: SiteVersion,
  marked: document.querySelector("meta[name=test]") !== null }));

test("a new version is shown by the second load, and a tab keeps its own version whole", async () => {
  const folder = await mkdtemp(join(tmpdir(), "stemning-test-site-"));
  const own = { server: null };
  try {
    await cp(site, folder, { recursive: true });
    await timesBack(folder);
    Object.assign(own, await serveSite({}, folder));
    const old = await newTab(shared.browser);
    await old.goto(own.url);
    await whenReady(old);
    await old.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
    const version1 = (await shown(old)).version;

    const version2 = await publishVersion2(folder);
    assert.notEqual(version2, version1);
    const fresh = await newTab(shared.browser);
    await fresh.goto(own.url);
    await whenReady(fresh);
    await fresh.waitForFunction(async (name) => (await caches.has(name))
      && (await navigator.serviceWorker.getRegistration()).active?.state === "activated"
      && !(await navigator.serviceWorker.getRegistration()).installing
      && !(await navigator.serviceWorker.getRegistration()).waiting, { timeout: 20000 }, `stemning-${version2}`);
    await fresh.reload();
    await whenReady(fresh);
    assert.deepEqual(await shown(fresh), { version: version2, marked: true }, "the second load shows version 2");
    assert.deepEqual(fresh.errors, []);

    // The tab of version 1 is offered the new one, and what it loads late is still version 1.
    await old.bringToFront();
    await old.waitForSelector("#newVersion:not([hidden])", { timeout: 20000 });
    assert.equal(await old.$eval("#newVersion", (e) => e.textContent), "Ny version – genindlæs");
    await old.focus("#btnSpilTone");
    await old.keyboard.down("Alt");
    await old.keyboard.press("KeyL");
    await old.keyboard.up("Alt");
    await old.waitForFunction(() => window.liveRuns.length === 1 && window.liveRuns[0].quanta.length > 10, { timeout: 20000 });
    // The worklet as the tab asks for it.
    const worklet = await old.evaluate(() => fetch(`live-worklet.js?v=${SiteVersion}`).then((r) => r.text()));
    assert.ok(worklet.includes("registerProcessor") && !worklet.includes(Marker), "the tab of version 1 was given version 2's worklet");
    assert.deepEqual(await shown(old), { version: version1, marked: false });
    await Promise.all([old.waitForNavigation(), old.click("#newVersion")]);
    await whenReady(old);
    assert.deepEqual(await shown(old), { version: version2, marked: true });
    assert.deepEqual(old.errors, []);
    await Promise.all([old.close(), fresh.close()]);
  } finally {
    own.server?.closeAllConnections();
    own.server?.close();
    await rm(folder, { recursive: true, force: true });
  }
});
