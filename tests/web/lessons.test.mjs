// Lessons and the menu on the page: opened from a file, dropped, saved and shared as a link,
// with the window's Danish messages for a bad file or link; the saves of sound and picture.
// What the page saves, the desktop program opens and plays with the same bytes.
import { after, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { desktopBinary, desktopWave, downloaded, downloadsInto, examples, launchBrowser, openPage, siteAndBrowser } from "./page_fixture.mjs";

let downloads, scratch;
const shared = siteAndBrowser(async ({ browser }) => {
  downloads = await downloadsInto(browser);
  scratch = await mkdtemp(join(tmpdir(), "stemning-test-lessons-"));
});
after(async () => {
  for (const folder of [downloads, scratch]) {
    if (folder) await rm(folder, { recursive: true, force: true });
  }
});

const text = (page, selector) => page.$eval(selector, (e) => e.textContent);
const readouts = (page) => page.evaluate(() => [...Array(14).keys()].map((k) => document.getElementById("lb" + k + "s")?.textContent
  ?? document.getElementById("LB" + k + "S").textContent));

async function choose(page, entry) {
  await page.click("#menuButton");
  await page.click(entry);
}

async function openWithChooser(page, path) {
  const [chooser] = await Promise.all([page.waitForFileChooser(), choose(page, "#actAabn")]);
  await chooser.accept([path]);
}

describe("the menu", () => {
  test("opens on its first entry from Shift+F10 and gives the keyboard back on Escape", async () => {
    const page = await openPage(shared.browser, shared.url);
    await page.focus("#sc3s");
    await page.keyboard.down("Shift");
    await page.keyboard.press("F10");
    await page.keyboard.up("Shift");
    assert.equal(await page.evaluate(() => document.activeElement.id), "actAabn");
    assert.equal(await page.$eval("#menuButton", (e) => e.getAttribute("aria-expanded")), "true");
    await page.keyboard.press("ArrowDown");
    assert.equal(await page.evaluate(() => document.activeElement.id), "actTitelOgNote");
    await page.keyboard.press("Escape");
    assert.equal(await page.evaluate(() => document.activeElement.id), "sc3s");
    assert.equal(await page.$eval("#Menu", (e) => e.hidden), true);
    await page.close();
  });
});

describe("lessons", () => {
  test("an example lesson opened from a file sets the window and gives the play button the keyboard", async () => {
    const page = await openPage(shared.browser, shared.url);
    await openWithChooser(page, join(examples, "2-klarinet.stemning"));
    await page.waitForFunction(() => document.getElementById("lb2s").textContent === "45");
    assert.deepEqual(await readouts(page), ["100", "0", "45", "0", "30", "0", "20", "0", "12", "0", "0", "0", "0", "0"]);
    assert.equal(await page.evaluate(() => document.activeElement.id), "btnSpilTone");
    assert.match(await text(page, "#status"), /^Kun ulige deltoner/);
    await page.close();
  });

  test("a bad file or link is refused with the window's Danish message, and the window keeps its setup", async () => {
    const page = await openPage(shared.browser, shared.url);
    await page.click("#btnSavtak");
    const bad = join(scratch, "tom.stemning");
    await writeFile(bad, "");
    await openWithChooser(page, bad);
    await page.waitForSelector("#message[open]");
    assert.match(await text(page, "#messageText"), /^Kunne ikke åbne tom\.stemning: ikke gyldig JSON i linje 1, kolonne 1/);
    await page.click("#messageOk");
    assert.equal(await text(page, "#lb1s"), "50");
    await page.close();
    const linked = await openPage(shared.browser, shared.url + "#opsaetning=eyJmb3JtYXQiOiAibm9nZXQifQ");
    await linked.waitForSelector("#message[open]");
    assert.equal(await text(linked, "#messageText"), "Kunne ikke åbne linket: ikke en opsætning: \"format\" skal være \"stemning-setup\"");
    await linked.close();
  });

  // Each bad link, and what the page says of it: always the link, never "filen", in Danish.
  const base64 = (text) => Buffer.from(text).toString("base64url");
  const badLinks = [
    ["not base64", "%%%ikke*base64", "Kunne ikke åbne linket: linket er beskadiget (dets opsætning er ikke gyldig base64-tekst)"],
    ["cut short", base64('{"format": "stemning-setup", "sine"'),
      'Kunne ikke åbne linket: ikke gyldig JSON i linje 1, kolonne 36 (linket slutter, før teksten er færdig, ved: "{"format": "stemning-setup", "sine"")'],
    ["empty", "", "Kunne ikke åbne linket: ikke gyldig JSON i linje 1, kolonne 1 (linket slutter, før teksten er færdig)"],
    ["a colon missing", base64('{"format" "stemning-setup"}'),
      'Kunne ikke åbne linket: ikke gyldig JSON i linje 1, kolonne 27 (et kolon var ventet, ved: "{"format" "stemning-setup"}")'],
    ["over 1 MiB", base64(`{"note": "${"a".repeat(1024 * 1024)}"}`), "Kunne ikke åbne linket: linket er større end 1 MiB"],
  ];
  for (const [what, link, told] of badLinks) {
    test(`a link ${what} is refused in Danish, as a link`, async () => {
      const page = await openPage(shared.browser, `${shared.url}#opsaetning=${link}`);
      await page.waitForSelector("#message[open]");
      assert.equal(await text(page, "#messageText"), told);
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  test("a saved lesson opens in the desktop program, which plays the page's very sound", async () => {
    const page = await openPage(shared.browser, shared.url);
    await page.click("#btnFirkant");
    await page.focus("#ScrollBar2");
    await page.keyboard.press("Home");
    for (let i = 0; i < 4; ++i) await page.keyboard.press("ArrowRight"); // 200 ms
    await page.click("#cbVibrato");
    await page.click("#edtFREK", { clickCount: 3 });
    await page.keyboard.type("5");
    await choose(page, "#actTitelOgNote");
    await page.waitForSelector("#TitelOgNote[open]");
    await page.type("#edtTitel", "Øvelse 1: kvinten");
    await page.type("#edtNote", "Lyt efter svævningen.");
    await page.click("#btnNoteOk");
    await page.waitForFunction(() => !document.getElementById("TitelOgNote").open);
    await page.keyboard.down("Alt");
    await page.keyboard.press("KeyS");
    await page.keyboard.up("Alt");
    const lesson = await downloaded(downloads, "øvelse-1-kvinten.stemning");
    const saved = JSON.parse(lesson.toString("utf8"));
    assert.deepEqual([saved.title, saved.note], ["Øvelse 1: kvinten", "Lyt efter svævningen."]);
    await page.click("#btnSpilRenTreklang");
    await page.waitForFunction(() => window.recordedSounds.length === 1);
    const played = await page.evaluate(() => window.recordedSounds[0].bytes);
    const file = join(scratch, "gemt.stemning");
    await writeFile(file, lesson);
    const wave = execFileSync(desktopBinary, ["--setup", file, "--sound", "ren", "--save-wav", "-"], { maxBuffer: 1 << 24 });
    assert.deepEqual(played, [...wave.subarray(46)]);
    await page.close();
  });

  test("a link holds the whole setup, and a dropped file opens", async () => {
    const page = await openPage(shared.browser, shared.url);
    await page.click("#btnTrekant");
    await page.focus("#ScrollBar3");
    await page.keyboard.press("ArrowLeft");
    await choose(page, "#actDelLink");
    await page.waitForSelector("#message[open]");
    const address = (await text(page, "#messageText")).split("\n")[1];
    assert.ok(address.startsWith(shared.url + "#opsaetning="), address);
    const opened = await openPage(shared.browser, address);
    assert.deepEqual(await readouts(opened), await readouts(page));
    assert.equal(await text(opened, "#FrequencyLbl"), "439 Hz");
    // A second link in the same tab applies without a reload. (A tab behind another waits for
    // its next frame, so each is brought to the front for what it does.)
    await page.bringToFront();
    await page.click("#messageOk");
    await page.click("#btnSavtak");
    await choose(page, "#actDelLink");
    await page.waitForSelector("#message[open]");
    const second = (await text(page, "#messageText")).split("\n")[1];
    await page.click("#messageOk");
    await opened.bringToFront();
    await opened.evaluate((hash) => { location.hash = hash; }, new URL(second).hash);
    const wanted = await readouts(page);
    await opened.waitForFunction((first) => document.getElementById("lb1s").textContent === first, { timeout: 10000 }, wanted[1])
      .catch(() => {});
    assert.deepEqual(await readouts(opened), wanted);
    assert.deepEqual(opened.errors, []);
    await opened.close();
    await page.bringToFront();

    const lesson = await readFile(join(examples, "3-firkant-fem.stemning"), "utf8");
    await page.evaluate((json) => {
      const data = new DataTransfer();
      data.items.add(new File([json], "firkant.stemning", { type: "application/json" }));
      document.getElementById("Form1").dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
    }, lesson);
    await page.waitForFunction(() => document.getElementById("lb1s").textContent === "0" && document.getElementById("lb2s").textContent !== "-11");
    const expected = JSON.parse(lesson).sine.map(String);
    assert.deepEqual(await readouts(page), expected);
    await page.close();
  });
});

// The analysis stands beside the window or below it, and covers none of it.
async function assertBesideTheWindow(page) {
  const [panel, window] = await page.evaluate(() => ["Analyse", "Form1"].map((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  }));
  const overlap = Math.max(0, Math.min(panel.right, window.right) - Math.max(panel.left, window.left)) *
    Math.max(0, Math.min(panel.bottom, window.bottom) - Math.max(panel.top, window.top));
  assert.equal(overlap, 0, `the analysis ${JSON.stringify(panel)} covers the window ${JSON.stringify(window)}`);
}

describe("a recording", () => {
  test("is analysed into the window's harmonics, as the desktop program analyses it", async () => {
    const page = await openPage(shared.browser, shared.url);
    const recording = join(scratch, "savtak.wav");
    execFileSync(desktopBinary, ["--save-wav", recording, "--preset", "savtak", "--frequency", "262", "--volume", "127",
      "--duration-ms", "1500"]);
    const desktop = JSON.parse(execFileSync(desktopBinary, ["--analyse", recording], { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }));
    // The WAVE file the core reads itself; the same sound as FLAC the browser decodes.
    const flac = join(scratch, "savtak.flac");
    execFileSync("sox", [recording, flac]);
    // The WAVE file gives the desktop's stretch too; the decoded FLAC, at another rate, one near it.
    const seconds = (value) => value.toFixed(2).replace(".", ",");
    const stretch = `fra ${seconds(desktop.analysis.from_s)} til ${seconds(desktop.analysis.to_s)} s`;
    for (const [file, name, told] of [[recording, "savtak\\.wav", stretch], [flac, "savtak\\.flac", "fra \\d,\\d\\d til \\d,\\d\\d s"]]) {
      await page.click("#btnReset");
      const [chooser] = await Promise.all([page.waitForFileChooser(), choose(page, "#actAnalyserOptagelse")]);
      await chooser.accept([file]);
      await page.waitForFunction((wanted) => new RegExp(wanted).test(document.getElementById("analyseResultat").textContent),
        { timeout: 20000 }, `^${name}:`);
      assert.match(await text(page, "#analyseResultat"), new RegExp(`^${name}: grundtone 262,0 Hz, 14 deltoner forklarer (9[89]|100) %, ${told}$`));
      await assertBesideTheWindow(page);
      assert.equal(await text(page, "#FrequencyLbl"), "262 Hz");
      const found = (await readouts(page)).map(Number);
      found.forEach((weight, k) => assert.ok(Math.abs(weight - desktop.sine[k]) <= 2, `${file}, harmonic ${k + 1}: ${weight} against ${desktop.sine[k]}`));
    }
    // Saved, the lesson keeps what the analysis found, while the sliders hold it.
    const save = async (name) => {
      await page.keyboard.down("Alt");
      await page.keyboard.press("KeyS");
      await page.keyboard.up("Alt");
      const saved = JSON.parse((await downloaded(downloads, name)).toString("utf8"));
      await rm(join(downloads, name));
      return saved;
    };
    const kept = await save("savtak.stemning");
    assert.equal(kept.title, "savtak");
    assert.ok(Math.abs(kept.analysis.fundamental_hz - 262) < 0.05, JSON.stringify(kept.analysis));
    assert.ok(kept.analysis.explained > 0.95, JSON.stringify(kept.analysis));
    await page.focus("#sc5s");
    await page.keyboard.press("ArrowUp");
    assert.equal((await save("savtak.stemning")).analysis, undefined, "a recipe of the user's own keeps no analysis");
  });

  test("that is no sound, holds no steady note, or lies out of range, is told in Danish", async () => {
    const page = await openPage(shared.browser, shared.url);
    const noise = join(scratch, "tekst.wav");
    await writeFile(noise, "ikke en lyd");
    const [chooser] = await Promise.all([page.waitForFileChooser(), choose(page, "#actAnalyserOptagelse")]);
    await chooser.accept([noise]);
    await page.waitForSelector("#message[open]", { timeout: 20000 });
    assert.equal(await text(page, "#messageText"), "Kunne ikke læse tekst.wav: browseren kan ikke afkode lyden i filen");
    await page.click("#messageOk");
    const silence = join(scratch, "stille.wav");
    execFileSync(desktopBinary, ["--save-wav", silence, "--volume", "0", "--duration-ms", "1000"]);
    const [again] = await Promise.all([page.waitForFileChooser(), choose(page, "#actAnalyserOptagelse")]);
    await again.accept([silence]);
    await page.waitForFunction(() => document.getElementById("message").open, { timeout: 20000 });
    assert.equal(await text(page, "#messageText"), "Kunne ikke finde en stabil tone i stille.wav.");
    await page.click("#messageOk");
    // A note below the frequency slider's range, told at its own pitch.
    const low = join(scratch, "kontrabas.wav");
    execFileSync("sox", ["-n", "-r", "44100", "-b", "16", low, "synth", "1.5", "sawtooth", "41.2", "vol", "0.5"]);
    const [third] = await Promise.all([page.waitForFileChooser(), choose(page, "#actAnalyserOptagelse")]);
    await third.accept([low]);
    await page.waitForFunction(() => document.getElementById("message").open, { timeout: 20000 });
    assert.equal(await text(page, "#messageText"), "Kunne ikke bruge tonen i kontrabas.wav: tonen ligger under 55 Hz (grundtonen er 41,2 Hz).");
    await page.close();
  });
});

// A browser whose sound input hears a 5 s sawtooth at 262 Hz from the desktop program, at
// `volume`: the tone's 8-bit file (`name`.wav), and the browser.
async function listeningTo(name, volume) {
  const tone = join(scratch, `${name}.wav`);
  const heard = join(scratch, `${name}-16.wav`);
  execFileSync(desktopBinary, ["--save-wav", tone, "--preset", "savtak", "--frequency", "262", "--volume", String(volume),
    "--duration-ms", "5000"]);
  execFileSync("sox", [tone, "-b", "16", "-r", "48000", heard]);
  const listening = await launchBrowser(["--use-fake-ui-for-media-stream", "--use-fake-device-for-media-stream",
    `--use-file-for-fake-audio-capture=${heard}`]);
  return { tone, listening };
}

describe("a tone recorded from the sound input", () => {
  test("with no microphone, or none allowed, is refused in Danish", async () => {
    // This browser has no sound input at all.
    const page = await openPage(shared.browser, shared.url);
    await choose(page, "#actOptagTone");
    await page.waitForSelector("#message[open]", { timeout: 20000 });
    assert.equal(await text(page, "#messageText"), "Kunne ikke optage en tone: der er ingen mikrofon eller anden lydindgang");
    await page.close();
    // One that has an input but whose user said no.
    const refusing = await launchBrowser(["--use-fake-device-for-media-stream", "--deny-permission-prompts"]);
    try {
      const asked = await openPage(refusing, shared.url);
      await choose(asked, "#actOptagTone");
      await asked.waitForSelector("#message[open]", { timeout: 20000 });
      assert.equal(await text(asked, "#messageText"), "Kunne ikke optage en tone: siden har ikke fået lov til at bruge "
        + "mikrofonen (det kan tillades i browserens indstillinger for siden)");
    } finally {
      await refusing.close();
    }
  });

  test("shows a quiet note's level in decibels, with the mark where it is loud enough", async () => {
    // A quiet sawtooth at the sound input, as a trumpet far from the microphone.
    const { tone, listening } = await listeningTo("svag", 3);
    const bytes = await readFile(tone);
    let squares = 0;
    for (let i = 44; i < bytes.length; ++i) squares += ((bytes[i] - 128) / 128) ** 2;
    const db = 10 * Math.log10(squares / (bytes.length - 44));
    try {
      const page = await openPage(listening, shared.url);
      await choose(page, "#actOptagTone");
      await page.waitForSelector("#Optag[open]");
      const loudest = await page.evaluate(async () => {
        let most = 0;
        for (let t = 0; t < 25; ++t) {
          await new Promise((done) => setTimeout(done, 100));
          most = Math.max(most, document.getElementById("niveau").value);
        }
        return most;
      });
      assert.ok(Math.abs(loudest - (db + 60) / 60) < 0.1, `the meter showed ${loudest} for ${db.toFixed(1)} dBFS`);
      assert.equal(await page.$eval("#niveau-mark", (e) => e.textContent), "I decibel; mærket viser, hvor tonen er kraftig nok: -40 dB");
      const mark = await page.$eval("#Optag .meter", (e) => parseFloat(e.style.getPropertyValue("--good-level")));
      assert.ok(Math.abs(mark - 100 / 3) < 1e-6, `the mark at ${mark} %`);
      await page.close();
    } finally {
      await listening.close();
    }
  });

  test("is analysed as the recording it is", async () => {
    // The browser's sound input hears a file: a sawtooth at 262 Hz from the desktop program.
    const { listening } = await listeningTo("indgang", 127);
    try {
      const page = await openPage(listening, shared.url);
      await choose(page, "#actOptagTone");
      await page.waitForSelector("#Optag[open]");
      await page.waitForFunction(() => !document.getElementById("Optag").open, { timeout: 20000 });
      await page.waitForFunction(() => document.getElementById("analyseResultat").textContent.startsWith("optagelsen:"),
        { timeout: 20000 });
      assert.match(await text(page, "#analyseResultat"), /^optagelsen: grundtone 262,0 Hz, 14 deltoner forklarer (9[5-9]|100) %, fra \d,\d\d til \d,\d\d s$/);
      assert.equal(await text(page, "#FrequencyLbl"), "262 Hz");
      // The recording begins at any point of the wave, so sine and cosine share each harmonic
      // as it falls, and the input's level scales them all: the amplitudes stand to the
      // fundamental's as the sawtooth's do.
      const amplitudes = await page.evaluate(() => [...Array(14).keys()].map((k) => Number(document.getElementById("lb" + k).textContent)));
      const sawtooth = [100, 50, 33, 25, 20, 17, 14, 12, 11, 10, 9, 8, 8, 7];
      amplitudes.forEach((a, k) => assert.ok(Math.abs((100 * a) / amplitudes[0] - sawtooth[k]) <= 3,
        `harmonic ${k + 1}: amplitude ${a} in ${amplitudes}`));
      await page.close();
    } finally {
      await listening.close();
    }
  });
});

describe("saves", () => {
  test("a sound is saved as the desktop's own WAVE file, and the curve as a picture of the plot", async () => {
    const page = await openPage(shared.browser, shared.url);
    await page.click("#btnSavtak");
    await choose(page, "#actGemRenTreklang");
    const wave = await downloaded(downloads, "savtak-ren-treklang-440hz.wav");
    assert.deepEqual(wave, desktopWave(["--preset", "savtak", "--sound", "ren"]));
    await choose(page, "#actGemKurve");
    const png = await downloaded(downloads, "savtak-kurve.png");
    assert.equal(png.subarray(1, 4).toString(), "PNG");
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [331, 145]);
    await page.close();
  });
});
