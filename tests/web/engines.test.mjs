// The page's main paths in Firefox ESR and WebKitGTK, as in Chromium: it loads, a play button's
// very bytes reach Web Audio, the live tone plays the core's signal and stops, a lesson file
// and a link set the window, and a visited page opens without its server.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { desktopWave, examples, liveAgainstCore, serveSite, site } from "./page_fixture.mjs";
import { firefox, privateDisplay, privateSoundServer, webkit } from "./engines_fixture.mjs";

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(tab, what, check, args = [], seconds = 20) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await pause(100)) {
    if (await tab.run(check, ...args)) {
      return;
    }
  }
  throw new Error(`${what}: not within ${seconds} s`);
}

// The sine weights' readouts (the window names one of them in capitals).
const readouts = () => [...Array(14).keys()].map((k) => (document.getElementById(`lb${k}s`)
  ?? document.getElementById(`LB${k}S`)).textContent);
const lessonFile = join(examples, "2-klarinet.stemning");

for (const [engine, launch] of [["Firefox ESR", firefox], ["WebKitGTK", webkit]]) {
  describe(`the page in ${engine}`, () => {
    const shared = {};
    before(async () => {
      shared.sound = await privateSoundServer();
      shared.display = engine === "WebKitGTK" ? await privateDisplay() : { env: {}, stop() {} };
      shared.served = await serveSite();
      shared.browser = await launch({ ...shared.sound.env, ...shared.display.env });
      shared.lesson = await readFile(lessonFile, "utf8");
      shared.wanted = JSON.parse(shared.lesson).sine.map(String);
    });
    after(async () => {
      await shared.browser?.close();
      shared.served?.server.close();
      shared.display?.stop();
      shared.sound?.stop();
    });

    test("loads and plays a button's very bytes", async () => {
      const tab = await shared.browser.tab();
      await tab.open(shared.served.url);
      await tab.press("#btnSpilTone");
      await until(tab, "the sound", () => window.recordedSounds.length === 1);
      const played = await tab.run(() => window.recordedSounds[0].bytes);
      assert.deepEqual(played, [...desktopWave([]).subarray(46)]);
      assert.deepEqual(await tab.errors, []);
      await tab.close();
    });

    test("plays the core's live signal in its worklet, and stops", async () => {
      const tab = await shared.browser.tab();
      await tab.open(shared.served.url);
      await tab.altL();
      assert.equal(await tab.run(() => document.getElementById("status").textContent), "Vedvarende tone til");
      await until(tab, "the live tone", () => window.liveRuns[0]?.quanta.length >= 40);
      const { why } = await tab.run(liveAgainstCore, 0, [], 128);
      assert.equal(why, undefined);
      await tab.altL();
      assert.equal(await tab.run(() => document.getElementById("status").textContent), "Vedvarende tone fra");
      await pause(600);
      const settled = await tab.run(() => window.liveRuns[0].quanta.length);
      await pause(800);
      assert.equal(await tab.run(() => window.liveRuns[0].quanta.length), settled, "the live node still played");
      assert.deepEqual(await tab.errors, []);
      await tab.close();
    });

    test("takes a lesson file dropped on it, and a link", async () => {
      const tab = await shared.browser.tab();
      await tab.open(shared.served.url);
      await tab.run((text) => {
        const carried = new DataTransfer();
        carried.items.add(new File([text], "2-klarinet.stemning", { type: "application/json" }));
        dispatchEvent(new DragEvent("drop", { dataTransfer: carried, bubbles: true, cancelable: true }));
      }, shared.lesson);
      await until(tab, "the lesson", (wanted) => document.getElementById("status").textContent.startsWith(wanted),
        [JSON.parse(shared.lesson).title]);
      assert.deepEqual(await tab.run(readouts), shared.wanted);
      const link = Buffer.from(shared.lesson).toString("base64url");
      await tab.open(`${shared.served.url}#opsaetning=${link}`);
      assert.deepEqual(await tab.run(readouts), shared.wanted);
      assert.deepEqual(await tab.errors, []);
      await tab.close();
    });

    test("opens from the file system and plays, the live tone too, with no error", async () => {
      const tab = await shared.browser.tab();
      await tab.open(`file://${site}/index.html`);
      await tab.press("#btnSpilTone");
      await until(tab, "the sound", () => window.recordedSounds.length === 1);
      await tab.altL();
      await pause(3500); // the sound, then the live tone from the page
      await tab.altL();
      assert.equal(await tab.run(() => document.getElementById("status").textContent), "Vedvarende tone fra");
      await pause(400);
      assert.deepEqual(await tab.errors, []);
      await tab.close();
    });

    test("once visited, opens and plays without its server", async () => {
      const own = await serveSite();
      const tab = await shared.browser.tab();
      try {
        await tab.open(own.url);
        await until(tab, "the service worker", () => navigator.serviceWorker.controller !== null);
        own.server.closeAllConnections();
        await new Promise((resolve) => own.server.close(resolve));
        await tab.reload();
        await tab.press("#btnSpilTone");
        await until(tab, "the sound", () => window.recordedSounds.length === 1);
        assert.deepEqual(await tab.errors, []);
        // The guide too (in Firefox its console is read as well).
        await tab.visit(`${own.url}guide/index.html`);
        await until(tab, "the guide", () => document.title === "Vejledning til Stemning");
        if (engine === "Firefox ESR") {
          assert.deepEqual(await tab.errors, []);
        }
      } finally {
        await tab.close();
      }
    });
  });
}
