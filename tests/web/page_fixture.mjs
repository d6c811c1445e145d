// The page in Debian's Chromium, driven by puppeteer-core: the built site served on
// 127.0.0.1, a fresh browser profile, and every sound the page hands to Web Audio recorded.
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize } from "node:path";
import { after, before } from "node:test";
import puppeteer from "puppeteer-core";

export const site = process.env.STEMNING_SITE;
export const desktopBinary = process.env.STEMNING_BINARY;

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
  ".json": "application/json", ".png": "image/png", ".svg": "image/svg+xml", ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm" };

// Serves the site folder (or another), and nothing outside it, on a free port of 127.0.0.1,
// as simple servers do: with the files' Last-Modified times and no Cache-Control. `extra`
// maps further paths to pages of a test's own.
export async function serveSite(extra = {}, folder = site) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname)).replace(/^\/+/, "");
    if (extra[path]) {
      response.writeHead(200, { "Content-Type": types[extname(path)] }).end(extra[path]);
      return;
    }
    const file = join(folder, path === "" ? "index.html" : path);
    if (!file.startsWith(folder)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const [body, about] = await Promise.all([readFile(file), stat(file)]);
      response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream",
        "Last-Modified": about.mtime.toUTCString() }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

function chromiumPath() {
  if (process.env.CHROMIUM) {
    return process.env.CHROMIUM;
  }
  return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
}

// A Danish reader's browser, unless `extraArgs` names other languages (--accept-lang=en-GB).
export async function launchBrowser(extraArgs = []) {
  const languages = extraArgs.some((arg) => arg.startsWith("--accept-lang=")) ? [] : ["--accept-lang=da-DK,da"];
  const args = ["--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--disable-gpu", ...languages, ...extraArgs];
  if (process.getuid?.() === 0) {
    args.push("--no-sandbox"); // Chromium will not start as root without it
  }
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args });
}

// Records, before the page's own scripts run, every buffer a source node starts playing:
// its samples back as the 8-bit bytes they came from, its rate, and when it starts and ends
// on the audio clock.
export function recordSounds() {
  window.recordedSounds = [];
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    const data = this.buffer.getChannelData(0);
    const bytes = Array.from(data, (v) => Math.round(v * 128 + 128));
    const at = this.context.currentTime;
    window.recordedSounds.push({ bytes, sampleRate: this.buffer.sampleRate, contextRate: this.context.sampleRate,
      start: at, end: at + this.buffer.duration });
    return start.apply(this, args);
  };
  // The live tone as its worklet plays it: each render quantum that leaves a live node, with
  // its frame on the audio clock, recorded by a processor that the node also feeds. A test may
  // ask for a click on a control once a run has recorded a given number of quanta.
  window.liveRuns = [];
  window.clickAfterQuantum = null;
  const recorder = `registerProcessor("test-live-recorder", class extends AudioWorkletProcessor {
    process(inputs) {
      const channel = inputs[0][0];
      if (!channel) {
        return !this.fed; // once the live node has gone, the recorder ends too
      }
      this.fed = true;
      this.port.postMessage({ frame: currentFrame, samples: channel.slice() });
      return true;
    }
  });`;
  window.soundTimes = [];
  const startAt = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    window.soundTimes.push({ at: performance.now(), seconds: this.buffer.duration });
    return startAt.apply(this, args);
  };
  if (!window.AudioWorklet) {
    return; // no worklets here (Firefox from the file system): the page renders the live tone itself
  }
  const addModule = AudioWorklet.prototype.addModule;
  AudioWorklet.prototype.addModule = async function (url, ...rest) {
    await addModule.call(this, url, ...rest);
    this.recorderAdded = this.recorderAdded
      || addModule.call(this, URL.createObjectURL(new Blob([recorder], { type: "text/javascript" })));
    await this.recorderAdded;
  };
  const WorkletNode = window.AudioWorkletNode;
  window.AudioWorkletNode = class extends WorkletNode {
    constructor(context, name, options) {
      super(context, name, options);
      if (name !== "stemning-live-tone") {
        return;
      }
      const run = { quanta: [], context, made: performance.now() };
      window.liveRuns.push(run);
      const listener = new WorkletNode(context, "test-live-recorder", { numberOfOutputs: 1, outputChannelCount: [1] });
      listener.port.onmessage = (event) => {
        run.quanta.push({ frame: event.data.frame, samples: Array.from(event.data.samples), at: performance.now() });
        const wanted = window.clickAfterQuantum;
        if (wanted && run.quanta.length === wanted.quantum) {
          window.clickAfterQuantum = null;
          document.getElementById(wanted.id).click();
        }
      };
      super.connect(listener);
      listener.connect(context.destination);
    }
  };
}

// A tab that records its sounds, its script errors and every address it asks for. The
// default viewport shows the window at zoom 1 below the menu bar.
export async function newTab(browser, viewport = { width: 631, height: 661 }) {
  const page = await browser.newPage();
  await page.setViewport({ ...viewport, deviceScaleFactor: viewport.deviceScaleFactor || 1 });
  await page.evaluateOnNewDocument(recordSounds);
  page.errors = [];
  page.asked = [];
  page.consoleErrors = [];
  page.on("pageerror", (error) => page.errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") {
      page.consoleErrors.push(`${message.text()} (${message.location()?.url})`);
    }
  });
  page.on("request", (request) => page.asked.push(request.url()));
  return page;
}

// Alt+Shift and a key, as the page's own shortcuts are pressed (Alt+Shift+D: the harmonics).
export async function pressAltShift(page, key) {
  await page.keyboard.down("Alt");
  await page.keyboard.down("Shift");
  await page.keyboard.press(key);
  await page.keyboard.up("Shift");
  await page.keyboard.up("Alt");
}

export async function whenReady(page) {
  await page.waitForSelector("html[data-ready=true]", { timeout: 20000 });
}

export async function openPage(browser, url, viewport) {
  const page = await newTab(browser, viewport);
  await page.goto(url);
  await whenReady(page);
  return page;
}

// The WAVE file the desktop program writes for these command-line options.
export function desktopWave(options) {
  return execFileSync(desktopBinary, ["--save-wav", "-", ...options], { maxBuffer: 1 << 24 });
}

// A fresh folder that the browser saves downloads into.
export async function downloadsInto(browser) {
  const { mkdtemp } = await import("node:fs/promises");
  const { tmpdir } = await import("node:os");
  const session = await browser.target().createCDPSession();
  const folder = await mkdtemp(join(tmpdir(), "stemning-test-downloads-"));
  try {
    await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
  } catch (error) {
    await (await import("node:fs/promises")).rm(folder, { recursive: true, force: true });
    throw error;
  }
  return folder;
}

// The file named `name` once the browser has finished saving it.
export async function downloaded(folder, name, timeout = 10000) {
  const { readdir, readFile } = await import("node:fs/promises");
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    const files = await readdir(folder);
    if (files.includes(name)) {
      return readFile(join(folder, name));
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`no download ${name} in ${folder}: ${(await readdir(folder)).join(", ")}`);
}

export const examples = process.env.STEMNING_EXAMPLES;

// The site served and a browser for the tests of one file, started before them and stopped
// after them; `setUp` then prepares what else the file needs.
export function siteAndBrowser(setUp = async () => {}, extra = {}) {
  const shared = {};
  before(async () => {
    shared.served = await serveSite(extra);
    shared.url = shared.served.url;
    shared.browser = await launchBrowser();
    await setUp(shared);
  });
  after(async () => {
    await shared.browser?.close();
    shared.served?.server.close();
  });
  return shared;
}

// Run in a page: compares a recorded run with the core's live signal, given the changes made
// during it (each the id of a button that sets a preset). Each change is found where the recording first
// leaves the signal without it, taken back to the start of that render quantum, and the
// signal with the change there must then match the recording sample for sample. Returns the
// quanta the changes took effect at (in the signal's own count), or why it did not match.
export async function liveAgainstCore(runIndex, changes, quantum) {
  const run = window.liveRuns[runIndex];
  const recorded = run.quanta.flatMap((q) => q.samples);
  const core = await StemningCore();
  const values = (preset) => ({ sine: core.presetPositions(preset).map((p) => -p), cosine: Array(14).fill(0),
    volume: 60, durationMs: 2500, frequency: 440, vibrato: false, vibratoText: "4" });
  const presets = { btnReset: "sinus", btnSavtak: "savtak" };
  const signal = (at) => {
    const tone = new core.LiveTone(values("sinus"));
    const samples = [];
    let done = 0;
    at.forEach((q, i) => {
      samples.push(...tone.render(q * quantum - done));
      done = q * quantum;
      tone.change(values(presets[changes[i]]));
    });
    samples.push(...tone.render(recorded.length + 4096 - done));
    tone.delete();
    return samples;
  };
  // Where the signal's sample 0 lies in the recording.
  const plain = signal([]);
  let shift = null;
  for (let s = -2048; s <= 2048 && shift === null; ++s) {
    let same = true;
    for (let i = Math.max(0, s); i < Math.max(0, s) + 1500 && same; ++i) {
      same = recorded[i] === plain[i - s];
    }
    shift = same ? s : null;
  }
  if (shift === null) {
    return { why: "the recording never matches the core's signal" };
  }
  const at = [];
  for (let c = 0; c <= changes.length; ++c) {
    const expected = signal(at);
    let first = -1;
    for (let i = Math.max(0, shift); i < recorded.length && first < 0; ++i) {
      first = recorded[i] === expected[i - shift] ? -1 : i - shift;
    }
    if (c === changes.length) {
      return first < 0 ? { at, shift } : { why: `the recording leaves the core's signal at sample ${first}`, at };
    }
    if (first < 0) {
      return { why: `change ${c} is not heard`, at };
    }
    at.push(Math.floor(first / quantum));
  }
}
