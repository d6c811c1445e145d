// "Vis deltonerne" on the page, in Chromium: each harmonic's row with the desktop's words, the
// panel beside the window covering none of it, a soloed or silenced harmonic in the bytes
// that reach Web Audio (against the desktop program's WAVE file of a setup without the
// others), the phases mixed and unmixed, and the triads' beating pairs.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { desktopWave, openPage, pressAltShift, siteAndBrowser } from "./page_fixture.mjs";

const shared = siteAndBrowser();
const Sawtooth = [100, 50, 33, 25, 20, 17, 14, 12, 11, 10, 9, 8, 8, 7];

async function openPanel(page) {
  await page.click("#btnSavtak");
  await pressAltShift(page, "KeyD");
  await page.waitForFunction(() => !document.getElementById("Deltoner").hidden
    && document.activeElement?.id === "lstDeltoner");
}

// The desktop program's tone for sine weights `sine`, written as a setup file.
function desktopTone(sine) {
  const folder = mkdtempSync(join(tmpdir(), "stemning-test-harmonics-"));
  const path = join(folder, "deltoner.stemning");
  try {
    writeFileSync(path, JSON.stringify({ format: "stemning-setup", version: 1, sine, cosine: Array(14).fill(0) }));
    return [...desktopWave(["--setup", path]).subarray(46)];
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

const played = async (page, n) => {
  await page.click("#btnSpilTone");
  await page.waitForFunction((count) => window.recordedSounds.length === count, { timeout: 20000 }, n);
  return page.evaluate((i) => window.recordedSounds[i].bytes, n - 1);
};

describe("the harmonics panel", () => {
  test("reads each harmonic as the window does and stands beside the window", async () => {
    const page = await openPage(shared.browser, shared.url, { width: 1280, height: 720 });
    await openPanel(page);
    const rows = await page.$$eval("#lstDeltoner [role=option]", (items) => items.map((i) => i.getAttribute("aria-label")));
    assert.equal(rows.length, 15);
    assert.equal(rows[2], "3. deltone: 1320 Hz, e tre, plus 2 cent, minus 9,6 dB");
    assert.equal(rows[6], "7. deltone: 3080 Hz, g fire, minus 31 cent, minus 17,1 dB");
    assert.match(rows[14], /^Summen/);
    const [window, panel] = await page.$$eval(["#Form1", "#Deltoner"].join(","), (all) =>
      all.map((e) => { const r = e.getBoundingClientRect(); return { left: r.left, right: r.right, top: r.top, bottom: r.bottom }; }));
    assert.ok(window.right <= panel.left || window.bottom <= panel.top, JSON.stringify({ window, panel }));
    assert.ok(panel.right <= 1280 + 0.5 && panel.bottom <= 720 + 0.5, JSON.stringify(panel));
    const tempered = await page.$$eval("#lstTempereretSvaevninger li", (items) => items.map((i) => [i.textContent, i.getAttribute("aria-label")]));
    assert.deepEqual(tempered[0], ["1,49 Hz: kvint 2. (1318,5 Hz) og grundtone 3. (1320 Hz)",
      "kvint, 2. deltone, 1318,5 Hz, og grundtone, 3. deltone, 1320 Hz: svæver 1,49 gange i sekundet"]);
    const just = await page.$$eval("#lstRenSvaevninger li", (items) => items.map((i) => i.textContent));
    assert.ok(just.length > 0 && just.every((t) => t.startsWith("0,00 Hz: ")), just.join("|"));
    await page.close();
  });

  test("a soloed or silenced harmonic leaves the tone, and Escape brings every one back", async () => {
    const page = await openPage(shared.browser, shared.url, { width: 1280, height: 720 });
    await openPanel(page);
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("s");
    assert.equal(await page.$eval("#lblHoeres", (e) => e.textContent), "Kun 3. deltone høres; de andre er stumme.");
    const alone = Array(14).fill(0);
    alone[2] = 33;
    assert.deepEqual(await played(page, 1), desktopTone(alone));
    await page.focus("#lstDeltoner");
    await page.keyboard.press("s"); // the solo off again
    await page.keyboard.press("Home");
    await page.keyboard.press("m");
    const without = [0, ...Sawtooth.slice(1)];
    assert.deepEqual(await played(page, 2), desktopTone(without));
    // The weights stay: a saved lesson still holds the fundamental.
    assert.equal(await page.$eval("#lb0", (e) => e.textContent), "100");
    await page.focus("#btnSpilTone");
    await page.keyboard.press("Escape");
    assert.equal(await page.$eval("#lblHoeres", (e) => e.textContent), "Alle deltoner høres.");
    assert.deepEqual(await played(page, 3), desktopTone(Sawtooth));
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("mixing the phases keeps every amplitude and is undone in one step", async () => {
    const page = await openPage(shared.browser, shared.url, { width: 1280, height: 720 });
    await openPanel(page);
    const amplitudes = () => page.$$eval("[id^=lb]", (all) => all.filter((e) => /^lb\d+$/.test(e.id)).map((e) => e.textContent));
    const cosines = () => page.$$eval("[id$=c]", (all) => all.filter((e) => /^lb\d+c$/.test(e.id)).map((e) => e.textContent));
    const before = [await amplitudes(), await cosines()];
    await page.click("#btnBlandFaserne");
    assert.deepEqual(await amplitudes(), before[0]);
    assert.notDeepEqual(await cosines(), before[1]);
    assert.equal(await page.$eval("#btnFortrydBlanding", (e) => e.disabled), false);
    await page.click("#btnFortrydBlanding");
    assert.deepEqual([await amplitudes(), await cosines()], before);
    assert.equal(await page.$eval("#btnFortrydBlanding", (e) => e.disabled), true);
    await page.close();
  });
});
