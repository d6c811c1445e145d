// "Lyt vedvarende til tonen" on the page: its worklet computes the core's own live signal, a
// change of the controls takes effect at a render quantum, the main thread cannot starve it,
// it answers as fast as a minimal worklet page, and a play button's sound plays alone.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { liveAgainstCore, openPage, siteAndBrowser, newTab, whenReady } from "./page_fixture.mjs";

// The smallest worklet page: a sine computed in the worklet, its pitch changed by a message,
// and the frame at which the change took effect sent back.
const minimalPage = `<!doctype html><title>minimal</title><script>
window.start = async () => {
  const context = new AudioContext({ sampleRate: 11025 });
  await context.audioWorklet.addModule("minimal-worklet.js");
  const node = new AudioWorkletNode(context, "minimal-sine", { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1] });
  node.connect(context.destination);
  window.applied = [];
  node.port.onmessage = (event) => window.applied.push(event.data.frame);
  window.change = (hz) => { const at = performance.now(); node.port.postMessage({ hz }); return at; };
  window.context = context;
  await context.resume();
};
</script>`;
const minimalWorklet = `registerProcessor("minimal-sine", class extends AudioWorkletProcessor {
  constructor() { super(); this.hz = 440; this.phase = 0; this.port.onmessage = (event) => { this.hz = event.data.hz; this.changed = true; }; }
  process(inputs, outputs) {
    if (this.changed) { this.changed = false; this.port.postMessage({ frame: currentFrame }); }
    const out = outputs[0][0];
    for (let i = 0; i < out.length; ++i) { out[i] = 0.3 * Math.sin(this.phase); this.phase += 2 * Math.PI * this.hz / sampleRate; }
    return true;
  }
});`;

const shared = siteAndBrowser(async () => {}, { "minimal.html": minimalPage, "minimal-worklet.js": minimalWorklet });
const Quantum = 128;

async function altL(page) {
  await page.keyboard.down("Alt");
  await page.keyboard.press("KeyL");
  await page.keyboard.up("Alt");
}

async function liveOn(page) {
  await page.focus("#btnSpilTone");
  await altL(page);
  assert.equal(await page.$eval("#status", (e) => e.textContent), "Vedvarende tone til");
}

// The recording of a run against the core's signal, given the changes made during it.
const againstCore = (page, runIndex, changes = []) => page.evaluate(liveAgainstCore, runIndex, changes, Quantum);

describe("the live tone", () => {
  test("is the core's live signal, and takes a preset from a render quantum on", async () => {
    const page = await openPage(shared.browser, shared.url);
    await liveOn(page);
    await page.waitForFunction(() => window.liveRuns.length === 1, { timeout: 20000 }); // in a worklet
    await page.evaluate(() => { window.clickAfterQuantum = { quantum: 40, id: "btnSavtak" }; });
    await page.waitForFunction(() => window.liveRuns[0].quanta.length >= 120, { timeout: 20000 });
    const { why, at } = await againstCore(page, 0, ["btnSavtak"]);
    assert.equal(why, undefined);
    // The click went with quantum 40's arrival on the page; the change is in the next few.
    assert.ok(at[0] >= 40 && at[0] <= 46, `the preset took effect at quantum ${at[0]}`);
    await altL(page);
    assert.equal(await page.$eval("#status", (e) => e.textContent), "Vedvarende tone fra");
    await page.close();
  });

  test("plays on without a gap while the page's main thread is busy for 300 ms", async () => {
    const page = await openPage(shared.browser, shared.url);
    await liveOn(page);
    await page.waitForFunction(() => window.liveRuns[0]?.quanta.length >= 20, { timeout: 20000 });
    await page.evaluate(() => {
      const until = performance.now() + 300;
      while (performance.now() < until) {
        // the main thread does nothing else
      }
    });
    const before = await page.evaluate(() => window.liveRuns[0].quanta.length);
    await page.waitForFunction((n) => window.liveRuns[0].quanta.length >= n + 40, { timeout: 20000 }, before);
    const frames = await page.evaluate(() => window.liveRuns[0].quanta.map((q) => q.frame));
    assert.ok(frames.every((f, i) => i === 0 || f === frames[i - 1] + Quantum), "every quantum was recorded");
    const { why, at } = await againstCore(page, 0);
    assert.equal(why, undefined);
    assert.deepEqual(at, []);
    await page.close();
  });

  test("answers a change within 1.3 times the time a minimal worklet page takes", async () => {
    const rounds = 7;
    const outputAt = (ts, frame, rate) => ts.performanceTime + (frame / rate - ts.contextTime) * 1000;
    const minimal = await newTab(shared.browser);
    await minimal.goto(`${shared.url}minimal.html`);
    await minimal.evaluate(() => window.start());
    const baseline = [];
    for (let round = 0; round < rounds; ++round) {
      await new Promise((done) => setTimeout(done, 250));
      const at = await minimal.evaluate((hz) => window.change(hz), 440 + 110 * (round % 2 ? 0 : 1));
      await minimal.waitForFunction((n) => window.applied.length > n, { timeout: 5000 }, round);
      const frame = await minimal.evaluate((n) => window.applied[n], round);
      const ts = await minimal.evaluate(() => window.context.getOutputTimestamp());
      baseline.push(outputAt(ts, frame, 11025) - at);
    }
    await minimal.close();

    const page = await openPage(shared.browser, shared.url);
    await liveOn(page);
    await page.waitForFunction(() => window.liveRuns[0]?.quanta.length >= 20, { timeout: 20000 });
    const changes = [];
    const clicked = [];
    for (let round = 0; round < rounds; ++round) {
      await new Promise((done) => setTimeout(done, 250));
      const id = round % 2 ? "btnReset" : "btnSavtak";
      changes.push(id);
      clicked.push(await page.evaluate((id) => { const at = performance.now(); document.getElementById(id).click(); return at; }, id));
    }
    await new Promise((done) => setTimeout(done, 300));
    const { why, at, shift } = await againstCore(page, 0, changes);
    assert.equal(why, undefined);
    const { frames, ts, rate } = await page.evaluate(() => ({ frames: window.liveRuns[0].quanta.map((q) => q.frame),
      ts: window.liveRuns[0].context.getOutputTimestamp(), rate: window.liveRuns[0].context.sampleRate }));
    const ours = at.map((q, i) => outputAt(ts, frames[0] + q * Quantum - shift, rate) - clicked[i]);
    const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
    console.log(`live latency: page ${median(ours).toFixed(1)} ms, minimal worklet ${median(baseline).toFixed(1)} ms`
      + ` (page ${ours.map((v) => v.toFixed(1)).join(" ")}; minimal ${baseline.map((v) => v.toFixed(1)).join(" ")})`);
    assert.ok(median(ours) <= 1.3 * median(baseline), `${median(ours)} ms against ${median(baseline)} ms`);
    await page.close();
  });

  test("stops cleanly: on and off again and again, and play buttons between, leave no error", async () => {
    const page = await openPage(shared.browser, shared.url);
    // The shortest sound a play button makes: the length slider at its lowest step above 0.
    await page.focus("#ScrollBar2");
    await page.keyboard.press("Home");
    await page.keyboard.press("ArrowRight");
    await page.focus("#btnSpilTone");
    for (let cycle = 0; cycle < 30; ++cycle) {
      await altL(page);
      await page.waitForFunction((n) => window.liveRuns[n]?.quanta.length > 0, { timeout: 20000 }, cycle);
      await altL(page);
    }
    await altL(page);
    for (let press = 0; press < 10; ++press) {
      await page.click("#btnSpilTone");
      await page.waitForFunction((n) => window.soundTimes.length > n, { timeout: 20000 }, press);
    }
    await altL(page);
    assert.equal(await page.$eval("#status", (e) => e.textContent), "Vedvarende tone fra");
    // Once off, the fades done, no live node plays any more.
    await new Promise((done) => setTimeout(done, 600));
    const counted = () => page.evaluate(() => window.liveRuns.map((run) => run.quanta.length));
    const settled = await counted();
    await new Promise((done) => setTimeout(done, 1000));
    assert.deepEqual(await counted(), settled, "a live node still played");
    assert.ok(settled.length >= 31, `${settled.length} runs`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("makes way for a play button's sound and comes back after it", async () => {
    const page = await openPage(shared.browser, shared.url);
    await liveOn(page);
    await page.waitForFunction(() => window.liveRuns[0]?.quanta.length >= 10, { timeout: 20000 });
    await page.click("#btnSpilTone");
    await page.waitForFunction(() => window.soundTimes.length === 1, { timeout: 20000 });
    const { at, seconds } = await page.evaluate(() => window.soundTimes[0]);
    await page.waitForFunction((end) => performance.now() > end + 500, { timeout: 20000 }, at + seconds * 1000);
    const runs = await page.evaluate(() => window.liveRuns.map((run) => ({ made: run.made,
      last: run.quanta.at(-1)?.at ?? 0 })));
    assert.ok(runs[0].last < at + 300, "the live tone played on while the sound played");
    assert.ok(runs.length === 2 && runs[1].made > at + seconds * 1000, "the live tone came back after the sound");
    await page.close();
  });

  test("from the file system, plays from the page and stops cleanly", async () => {
    const page = await newTab(shared.browser);
    await page.goto(`file://${process.env.STEMNING_SITE}/index.html`);
    await whenReady(page);
    for (let cycle = 0; cycle < 5; ++cycle) {
      await liveOn(page);
      await new Promise((done) => setTimeout(done, 200));
      await altL(page);
    }
    await new Promise((done) => setTimeout(done, 400));
    assert.equal(await page.evaluate(() => window.liveRuns.length), 0, "no worklet from the file system");
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
