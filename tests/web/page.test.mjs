// The page as a user meets it in Chromium: the designed window, its keys, its sounds (the
// bytes that reach Web Audio against the desktop program's own WAVE file), its curve, and
// axe-core's accessibility checks; over http and opened from the file system.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";
import { desktopWave, newTab, openPage, serveSite, site, siteAndBrowser, whenReady } from "./page_fixture.mjs";

const require = createRequire(import.meta.url);
const shared = siteAndBrowser();

const design = (page) => page.evaluate(async () => (await StemningCore()).design());

describe("the window", () => {
  test("is 631 by 629 at zoom 1 and holds every control of the design by its name, with its text", async () => {
    const page = await openPage(shared.browser, shared.url);
    const d = await design(page);
    const size = await page.$eval("#Form1", (e) => { const r = e.getBoundingClientRect(); return [e.offsetWidth, e.offsetHeight, r.width, r.height]; });
    assert.deepEqual(size, [631, 629, 631, 629]);
    for (const control of d.controls) {
      const found = await page.evaluate((c) => {
        const e = document.getElementById(c.name);
        if (!e) return null;
        const shown = e.closest(".hidden") === null;
        const text = e.tagName === "INPUT" && e.type === "checkbox" ? e.labels[0].textContent
          : e.tagName === "INPUT" ? e.value : (e.querySelector(".caption") || e).textContent;
        const box = e.tagName === "INPUT" && e.type === "checkbox" ? e.parentElement : e;
        return { shown, text, left: parseInt(box.style.left, 10), top: parseInt(box.style.top, 10), hint: box.title || null };
      }, control);
      assert.ok(found, `no element #${control.name}`);
      assert.equal(found.shown, control.visible, control.name);
      assert.equal(found.left, control.box.left, control.name);
      assert.equal(found.top, control.box.top, control.name);
      if (control.kind !== "slider" && control.kind !== "bar" && control.name !== "FrequencyLbl") {
        assert.equal(found.text, control.text, control.name);
      }
      if (control.kind === "button" && control.hint) {
        assert.equal(found.hint, control.hint, control.name);
      }
    }
    assert.equal(await page.$eval("#FrequencyLbl", (e) => e.textContent), "440 Hz");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("takes Tab through the controls in the window's order", async () => {
    const page = await openPage(shared.browser, shared.url);
    const d = await design(page);
    const expected = d.tabOrder.filter((name) => name !== "edtFREK"); // the field starts disabled
    const visited = [await page.evaluate(() => document.activeElement.id)]; // as the window starts
    for (let i = 1; i < expected.length; ++i) {
      await page.keyboard.press("Tab");
      visited.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(visited, expected);
    await page.close();
  });

  test("keeps its proportions and fits a Chromebook, an upright iPad and a phone across", async () => {
    for (const viewport of [{ width: 1366, height: 768 }, { width: 768, height: 1024 }, { width: 844, height: 390 }]) {
      const page = await openPage(shared.browser, shared.url, viewport);
      const r = await page.$eval("#Form1", (e) => e.getBoundingClientRect().toJSON());
      assert.ok(r.left >= 0 && r.top >= 0 && r.right <= viewport.width + 0.5 && r.bottom <= viewport.height + 0.5,
        `${JSON.stringify(r)} in ${viewport.width}x${viewport.height}`);
      assert.ok(Math.abs(r.width / r.height - 631 / 629) < 0.001);
      const bar = await page.$eval("#bar", (e) => e.getBoundingClientRect().bottom);
      assert.ok(r.top >= bar - 0.5, "the menu bar stays clear");
      assert.ok(Math.abs(r.width - viewport.width) < 1 || Math.abs(r.height - (viewport.height - bar)) < 1, "it fills one side");
      await page.close();
    }
  });
});

describe("the keys and the presets", () => {
  test("move a slider by the keys it knows, and a preset sets the readouts and gives the play button the keyboard", async () => {
    const page = await openPage(shared.browser, shared.url);
    await page.focus("#sc3s");
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("ArrowUp");
    assert.equal(await page.$eval("#lb3s", (e) => e.textContent), "2");
    assert.equal(await page.$eval("#sc3s", (e) => e.getAttribute("aria-valuenow")), "2");
    assert.equal(await page.evaluate(() => document.activeElement.id), "sc3s");
    await page.keyboard.press("End");
    assert.equal(await page.$eval("#lb3s", (e) => e.textContent), "-100");
    await page.focus("#ScrollBar3");
    await page.keyboard.press("ArrowRight");
    assert.equal(await page.$eval("#FrequencyLbl", (e) => e.textContent), "441 Hz");
    assert.equal(await page.$eval("#ScrollBar3", (e) => e.getAttribute("aria-valuetext")), "441 Hz");
    assert.equal(await page.$eval("#ScrollBar2", (e) => e.getAttribute("aria-valuetext")), "2,5 sekunder");
    assert.equal(await page.$eval("#ScrollBar2", (e) => e.getAttribute("aria-labelledby")), "Label2");
    await page.click("#btnSavtak");
    const readouts = await page.evaluate(() => [...Array(14).keys()].map((k) => document.getElementById("lb" + k).textContent));
    assert.deepEqual(readouts, ["100", "50", "33", "25", "20", "17", "14", "12", "11", "10", "9", "8", "8", "7"]);
    assert.equal(await page.evaluate(() => document.activeElement.id), "btnSpilTone");
    assert.equal(await page.$eval("#status", (e) => e.textContent), "Savtak: 14 deltoner sat");
    await page.close();
  });
});

// The page's curve pixels: every pixel of the canvas that is not clear.
async function curveOnCanvas(page) {
  return page.evaluate(() => {
    const canvas = document.querySelector("canvas.plot");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const set = [];
    for (let i = 0; i < data.length; i += 4) {
      if (data[i + 3] !== 0) set.push([(i / 4) % canvas.width, Math.floor(i / 4 / canvas.width)].join(","));
    }
    return set.sort();
  });
}

describe("the curve", () => {
  test("is exactly the pixels of the last curve, after the start and after each preset", async () => {
    const page = await openPage(shared.browser, shared.url);
    const expected = (preset) => page.evaluate(async (name) => {
      const core = await StemningCore();
      const sine = name ? core.presetPositions(name).map((p) => -p) : null;
      const pixels = sine ? core.curve({ sine, cosine: Array(14).fill(0), vibrato: false, vibratoText: "4" }) : core.startCurve();
      const set = new Set();
      for (let i = 0; i < pixels.length; i += 2) set.add(pixels[i] + "," + pixels[i + 1]);
      return [...set].sort();
    }, preset);
    assert.deepEqual(await curveOnCanvas(page), await expected(null));
    for (const [button, preset] of [["#btnSavtak", "savtak"], ["#btnFirkant", "firkant"], ["#btnTrekant", "trekant"], ["#btnReset", "sinus"]]) {
      await page.click(button);
      assert.deepEqual(await curveOnCanvas(page), await expected(preset), preset);
    }
    await page.close();
  });
});

describe("touch, pen and screens", () => {
  test("a finger drags a harmonic slider, and the play button then has the keyboard", async () => {
    const page = await openPage(shared.browser, shared.url);
    const box = await page.$eval("#sc2s", (e) => e.getBoundingClientRect().toJSON());
    const x = box.left + box.width / 2;
    await page.touchscreen.touchStart(x, box.top + box.height / 2);
    await page.touchscreen.touchMove(x, box.top + 20);
    await page.touchscreen.touchEnd();
    const shown = Number(await page.$eval("#lb2s", (e) => e.textContent));
    assert.ok(shown > 50, `the weight went up to ${shown}`);
    assert.equal(await page.$eval("#sc2s", (e) => e.getAttribute("aria-valuenow")), String(shown));
    assert.equal(await page.evaluate(() => document.activeElement.id), "btnSpilTone");
    await page.close();
  });

  test("at twice the pixels the curve is the same pixels, each a square of four", async () => {
    const page = await openPage(shared.browser, shared.url, { width: 631, height: 661, deviceScaleFactor: 2 });
    const found = await page.evaluate(async () => {
      const core = await StemningCore();
      const pixels = core.startCurve();
      const canvas = document.querySelector("canvas.plot");
      const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      const inked = (x, y) => data[(y * canvas.width + x) * 4 + 3] !== 0;
      let wrong = 0, count = 0;
      const expected = new Set();
      for (let i = 0; i < pixels.length; i += 2) expected.add(pixels[i] + "," + pixels[i + 1]);
      for (let y = 0; y < canvas.height; ++y) {
        for (let x = 0; x < canvas.width; ++x) {
          count += inked(x, y);
          wrong += inked(x, y) !== expected.has(Math.floor(x / 2) + "," + Math.floor(y / 2));
        }
      }
      return { width: canvas.width, wrong, count, expected: expected.size };
    });
    assert.equal(found.width, 1262);
    assert.equal(found.wrong, 0);
    assert.equal(found.count, found.expected * 4);
    await page.close();
  });

  test("asked for more contrast, the window is black on white", async () => {
    const page = await openPage(shared.browser, shared.url);
    const session = await page.createCDPSession(); // puppeteer's own call knows no prefers-contrast
    await session.send("Emulation.setEmulatedMedia", { features: [{ name: "prefers-contrast", value: "more" }] });
    const colours = await page.evaluate(() => ["#Form1", "#lblvib1", "#Label4"].map((s) => {
      const style = getComputedStyle(document.querySelector(s));
      return [style.backgroundColor, style.color];
    }));
    assert.deepEqual(colours[0], ["rgb(255, 255, 255)", "rgb(0, 0, 0)"]);
    assert.equal(colours[2][1], "rgb(0, 0, 0)");
    await page.close();
  });
});

describe("the sound", () => {
  test("is byte for byte the desktop program's, for each play button", async () => {
    const page = await openPage(shared.browser, shared.url);
    await page.click("#btnSavtak");
    await page.focus("#ScrollBar2");
    await page.keyboard.press("Home");
    for (let i = 0; i < 6; ++i) await page.keyboard.press("ArrowRight"); // 300 ms
    await page.click("#cbVibrato");
    await page.click("#edtFREK", { clickCount: 3 });
    await page.keyboard.type("3");
    const cases = [["#btnSpilTone", "tone"], ["#btnSpilRenTreklang", "ren"], ["#btnSpilTempereretTreklang", "temp"]];
    for (const [button] of cases) {
      await page.click(button);
    }
    await page.waitForFunction((n) => window.recordedSounds.length === n, { timeout: 20000 }, cases.length);
    const sounds = await page.evaluate(() => window.recordedSounds);
    cases.forEach(([button, sound], i) => {
      const wave = desktopWave(["--preset", "savtak", "--sound", sound, "--duration-ms", "300", "--vibrato", "3"]);
      assert.equal(sounds[i].sampleRate, wave.readUInt32LE(24), button);
      assert.deepEqual(sounds[i].bytes, [...wave.subarray(46)], button);
      if (i > 0) {
        assert.ok(sounds[i].start >= sounds[i - 1].end - 1e-6, "a sound waits for the one before it to end");
      }
    });
    assert.equal(sounds[0].contextRate, 11025);
    await page.close();
  });
});

describe("a browser that holds back sound", () => {
  test("a sound it will not play does not hold up the window or the next sound", async () => {
    const page = await newTab(shared.browser);
    // The browser's audio kept suspended, as a browser does that has no sound device or has
    // not yet allowed the page to play, until the test lets it go.
    await page.evaluateOnNewDocument(() => {
      window.holdBackSound = true;
      const state = Object.getOwnPropertyDescriptor(BaseAudioContext.prototype, "state");
      Object.defineProperty(BaseAudioContext.prototype, "state", {
        get() { return window.holdBackSound ? "suspended" : state.get.call(this); },
      });
      const resume = AudioContext.prototype.resume;
      AudioContext.prototype.resume = function () {
        return window.holdBackSound ? new Promise(() => {}) : resume.call(this);
      };
    });
    const warnings = [];
    page.on("console", (message) => message.type() === "warn" && warnings.push(message.text()));
    await page.goto(shared.url);
    await whenReady(page);
    await page.click("#btnSpilTone");
    await page.click("#btnSavtak"); // the window answers meanwhile
    assert.equal(await page.$eval("#lb1s", (e) => e.textContent), "50");
    await new Promise((resolve) => setTimeout(resolve, 2500));
    assert.equal(await page.evaluate(() => window.recordedSounds.length), 0);
    assert.equal(warnings.length, 1, warnings.join("; "));
    await page.evaluate(() => { window.holdBackSound = false; });
    await page.click("#btnSpilTone");
    await page.waitForFunction(() => window.recordedSounds.length === 1, { timeout: 10000 });
    await page.close();
  });
});

describe("every student", () => {
  test("axe-core finds no violation of WCAG 2.1 A and AA", async () => {
    const page = await openPage(shared.browser, shared.url);
    await page.addScriptTag({ path: require.resolve("axe-core/axe.min.js") });
    const violations = await page.evaluate(async () => {
      const result = await axe.run(document, { runOnly: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] });
      return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
    });
    assert.deepEqual(violations, []);
    // The open menu, with the keyboard on each entry that shows a shortcut in turn.
    await page.keyboard.down("Shift");
    await page.keyboard.press("F10");
    await page.keyboard.up("Shift");
    await page.waitForSelector("#Menu:not([hidden])");
    const keyed = await page.$$eval("#Menu [role^=menuitem]", (items) => items.flatMap((item, i) => item.querySelector(".key") ? [i] : []));
    assert.ok(keyed.length > 0);
    for (const index of keyed) {
      const low = await page.evaluate(async (index) => {
        document.querySelectorAll("#Menu [role^=menuitem]")[index].focus();
        const result = await axe.run("#Menu", { runOnly: ["color-contrast"] });
        return result.violations.flatMap((v) => v.nodes.map((n) => n.failureSummary));
      }, index);
      assert.deepEqual(low, [], `entry ${index}`);
    }
    await page.close();
  });
});

describe("without a network", () => {
  test("once visited, the page opens and plays with its server gone, and it never asked any other", async () => {
    const own = await serveSite();
    const page = await newTab(shared.browser);
    await page.goto(own.url);
    await whenReady(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
    own.server.closeAllConnections();
    await new Promise((resolve) => own.server.close(resolve));
    await page.reload();
    await whenReady(page);
    await page.click("#btnSpilTone");
    await page.waitForFunction(() => window.recordedSounds.length === 1, { timeout: 20000 });
    const outside = page.asked.filter((url) => !url.startsWith(own.url) && !url.startsWith("data:") && !url.startsWith("blob:"));
    assert.deepEqual(outside, []);
    assert.deepEqual(page.errors, []);
    assert.equal(await page.$eval("link[rel=manifest]", (e) => e.href), `${own.url}manifest.webmanifest`);
    // The guide too opens offline, and neither logs an error.
    const guide = await newTab(shared.browser);
    await guide.goto(`${own.url}guide/index.html`);
    assert.equal(await guide.title(), "Vejledning til Stemning");
    assert.deepEqual([...page.consoleErrors, ...guide.consoleErrors], []);
    await guide.close();
    await page.close();
  });
});

describe("from the file system", () => {
  test("index.html opened from a folder starts the window and plays", async () => {
    const page = await openPage(shared.browser, pathToFileURL(`${site}/index.html`).href);
    await page.click("#btnSpilTone");
    await page.waitForFunction(() => window.recordedSounds.length === 1, { timeout: 20000 });
    const bytes = await page.evaluate(() => window.recordedSounds[0].bytes.length);
    assert.equal(bytes, desktopWave([]).length - 46);
    // The live tone, without a worklet there: a script processor plays the same signal.
    await page.keyboard.down("Alt");
    await page.keyboard.press("KeyL");
    await page.keyboard.up("Alt");
    assert.equal(await page.$eval("#status", (e) => e.textContent), "Vedvarende tone til");
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.deepEqual(page.errors, []);
    assert.deepEqual(page.consoleErrors, []);
    await page.close();
  });
});
