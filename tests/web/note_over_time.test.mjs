// The note over time beside the window on the page: a recording's harmonics drawn across the
// note with the analysed stretch, read as words, and another stretch picked by the mouse, a
// finger and the keyboard, which the sliders follow; the picture covers none of the window.
import { after, describe, test } from "node:test";
import assert from "node:assert/strict";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { openPage, siteAndBrowser } from "./page_fixture.mjs";

let scratch;
const shared = siteAndBrowser(async () => {
  scratch = await mkdtemp(join(tmpdir(), "stemning-test-over-time-"));
});
after(async () => {
  if (scratch) await rm(scratch, { recursive: true, force: true });
});

const Rate = 44100;

// A 16-bit mono WAVE file of `count` samples at `rate`, each `sample(i)` (-1..1).
async function writeWave(path, rate, count, sample) {
  const bytes = Buffer.alloc(44 + 2 * count);
  bytes.write("RIFF", 0);
  bytes.writeUInt32LE(36 + 2 * count, 4);
  bytes.write("WAVEfmt ", 8);
  bytes.writeUInt32LE(16, 16);
  bytes.writeUInt16LE(1, 20);
  bytes.writeUInt16LE(1, 22);
  bytes.writeUInt32LE(rate, 24);
  bytes.writeUInt32LE(2 * rate, 28);
  bytes.writeUInt16LE(2, 32);
  bytes.writeUInt16LE(16, 34);
  bytes.write("data", 36);
  bytes.writeUInt32LE(2 * count, 40);
  for (let i = 0; i < count; ++i) {
    bytes.writeInt16LE(Math.round(32767 * sample(i)), 44 + 2 * i);
  }
  await writeFile(path, bytes);
}

// A second of 220 Hz with its octave, then a second with its twelfth.
function twoHalves(path) {
  return writeWave(path, Rate, 2 * Rate, (i) => {
    const x = 2 * Math.PI * 220 * i / Rate;
    return (12000 / 32767) * (Math.sin(x) + 0.5 * Math.sin((i < Rate ? 2 : 3) * x));
  });
}

const text = (page, selector) => page.$eval(selector, (e) => e.textContent);
// Harmonic k's amplitude (from 1) as the window's readout shows it.
const amplitude = (page, k) => page.$eval("#lb" + (k - 1), (e) => Number(e.textContent));

// Where `seconds` lies across the picture, in the page's pixels (the frames span 0..2 s).
async function pointAt(page, seconds) {
  const box = await page.$eval("#deltonerOverTid", (c) => {
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: box.left + 34 + (seconds / 2) * (box.width - 38), y: box.top + box.height / 2 };
}

// Waits for the result text to change from `before`; the new text.
async function changed(page, before) {
  await page.waitForFunction((old) => document.getElementById("analyseResultat").textContent !== old, { timeout: 10000 }, before);
  return text(page, "#analyseResultat");
}

describe("an analysis under way", () => {
  test("runs beside the page, which keeps answering, shows its progress, and Escape stops it", async () => {
    // A minute at 192 kHz: the page's core takes a while over it.
    const long = join(scratch, "lang.wav");
    await writeWave(long, 192000, 60 * 192000, (i) => 0.3 * Math.sin(2 * Math.PI * 262 * i / 192000));
    const page = await openPage(shared.browser, shared.url);
    const analyse = async () => {
      await page.click("#menuButton");
      const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#actAnalyserOptagelse")]);
      await chooser.accept([long]);
      await page.waitForSelector("#analyseFremdrift:not([hidden])", { timeout: 30000 }); // a new worker loads the core
    };
    await analyse();
    assert.equal(await text(page, "#analyseResultat"), "Analyserer lang.wav …");
    // The page answers while the core works: a script of the test's runs at once.
    const asked = performance.now();
    const working = await page.evaluate(() => !document.getElementById("analyseFremdrift").hidden);
    const answered = performance.now() - asked;
    assert.ok(working, "the analysis had ended: the answer shows nothing");
    assert.ok(answered < 200, `the page answered after ${answered} ms`);
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => document.getElementById("Analyse").hidden, { timeout: 5000 });
    assert.equal(await text(page, "#status"), "Analysen er afbrudt");
    assert.equal(await text(page, "#FrequencyLbl"), "440 Hz", "the window stays as it was");
    // Let run, the same recording is analysed to its end.
    await analyse();
    await page.waitForFunction(() => document.getElementById("analyseResultat").textContent.startsWith("lang.wav:"), { timeout: 30000 });
    assert.equal(await text(page, "#FrequencyLbl"), "262 Hz");
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe("the note over time", () => {
  test("shows the stretch, is read as words, and follows a stretch picked by mouse, finger or keyboard", async () => {
    const recording = join(scratch, "to-halvdele.wav");
    await twoHalves(recording);
    const page = await openPage(shared.browser, shared.url);
    await page.setViewport({ width: 1280, height: 720 });
    await page.click("#menuButton");
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#actAnalyserOptagelse")]);
    await chooser.accept([recording]);
    await page.waitForFunction(() => document.getElementById("analyseResultat").textContent.startsWith("to-halvdele.wav:"),
      { timeout: 30000 });
    const first = await text(page, "#analyseResultat");
    assert.match(first, /^to-halvdele\.wav: grundtone 220,0 Hz, 14 deltoner forklarer 100 %, fra \d,\d\d til \d,\d\d s$/);
    const description = await text(page, "#deltonerBeskrivelse");
    assert.match(description, /^Deltonerne over tid: i starten er 1\. og 2\. deltone stærkest, i den stabile del .*, og i slutningen 1\. og 3\.$/);
    assert.equal(await page.$eval("#deltonerOverTid", (c) => c.getAttribute("aria-describedby")), "deltonerBeskrivelse");

    // Dragged across the second half with the mouse.
    const from = await pointAt(page, 1.3), to = await pointAt(page, 1.8);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 5 });
    await page.mouse.up();
    const dragged = await changed(page, first);
    assert.match(dragged, /fra 1,[23]\d til 1,[78]\d s$/);
    assert.ok(Math.abs((await amplitude(page, 3)) - 50) <= 2 && (await amplitude(page, 2)) <= 2, dragged);

    // A finger's tap on the first half: a stretch of 0.2 s around it.
    const tapped = await pointAt(page, 0.5);
    await page.touchscreen.tap(tapped.x, tapped.y);
    const touched = await changed(page, dragged);
    assert.match(touched, /fra 0,[34]\d til 0,[56]\d s$/);
    assert.ok(Math.abs((await amplitude(page, 2)) - 50) <= 2 && (await amplitude(page, 3)) <= 2, touched);

    // From the keyboard: End takes the stretch to the note's end, and the picture keeps the keyboard.
    await page.focus("#deltonerOverTid");
    await page.keyboard.press("End");
    const ended = await changed(page, touched);
    assert.match(ended, /til 2,00 s$/);
    assert.ok(Math.abs((await amplitude(page, 3)) - 50) <= 2, ended);
    assert.equal(await page.evaluate(() => document.activeElement.id), "deltonerOverTid");
    assert.match(await text(page, "#deltonerBeskrivelse"), /i den stabile del 1\. og 3\./);

    // Beside the window, covering none of it; and at a narrow, tall size, below it.
    for (const size of [{ width: 1280, height: 720 }, { width: 700, height: 1000 }]) {
      await page.setViewport(size);
      await page.waitForFunction((width) => document.getElementById("Analyse").getBoundingClientRect().right <= width + 0.5,
        { timeout: 5000 }, size.width); // laid out again
      const [panel, window] = await page.evaluate(() => ["Analyse", "Form1"].map((id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
      }));
      const apart = panel.left >= window.right - 0.5 || panel.top >= window.bottom - 0.5;
      assert.ok(apart, `at ${size.width} x ${size.height} the analysis ${JSON.stringify(panel)} covers the window ${JSON.stringify(window)}`);
      assert.ok(panel.right <= size.width + 0.5 && panel.bottom <= size.height + 0.5, JSON.stringify(panel));
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
