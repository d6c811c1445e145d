// The live tone's worklet, run under node in a scope like an AudioWorklet's, with the built
// module: at the core's rate it plays the core's live signal sample for sample; at a rate an
// engine may insist on, the same tone resampled at the right pitch; told to stop, it ends.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { join } from "node:path";
import vm from "node:vm";
import { site } from "./page_fixture.mjs";

const core = await createRequire(import.meta.url)(join(site, "stemning-core.js"))();
const bytes = (await readFile(join(site, "stemning-live.wasm"))).buffer;
const script = await readFile(join(site, "live-worklet.js"), "utf8");
const controls = (preset) => ({ sine: core.presetPositions(preset).map((p) => -p), cosine: Array(14).fill(0),
  volume: 60, durationMs: 2500, frequency: 440, vibrato: false, vibratoText: "4" });

// A processor as the audio thread makes it, with the page's first settings, at `rate` Hz.
function processorAt(rate, preset) {
  const scope = { sampleRate: rate, WebAssembly, Float32Array, Float64Array, Error, registerProcessor: null };
  scope.AudioWorkletProcessor = class { constructor() { this.port = { postMessage() {} }; } };
  scope.registerProcessor = (name, kind) => { scope.made = kind; };
  vm.runInNewContext(script, scope);
  return new scope.made({ processorOptions: { bytes, settings: core.liveSettings(controls(preset)) } });
}

// `quanta` render quanta of the processor's output.
function played(processor, quanta) {
  const samples = [];
  for (let q = 0; q < quanta; ++q) {
    const out = new Float32Array(128);
    assert.equal(processor.process([], [[out]]), true);
    samples.push(...out);
  }
  return samples;
}

describe("the live tone's worklet", () => {
  test("plays the core's live signal, and a change from the next quantum on", () => {
    const processor = processorAt(11025, "sinus");
    const before = played(processor, 20);
    processor.port.onmessage({ data: { settings: core.liveSettings(controls("savtak")) } });
    const after = played(processor, 20);
    const tone = new core.LiveTone(controls("sinus"));
    const expected = [...tone.render(20 * 128)];
    tone.change(controls("savtak"));
    expected.push(...tone.render(20 * 128));
    tone.delete();
    assert.deepEqual([...before, ...after], expected);
  });

  for (const rate of [44100, 48000]) {
    test(`at ${rate} Hz plays the tone at 440 Hz`, () => {
      const samples = played(processorAt(rate, "sinus"), Math.ceil(rate / 128));
      const settled = samples.slice(Math.round(rate * 0.05));
      let rises = 0;
      for (let i = 1; i < settled.length; ++i) {
        rises += settled[i - 1] < 0 && settled[i] >= 0 ? 1 : 0;
      }
      const seconds = settled.length / rate;
      assert.ok(Math.abs(rises / seconds - 440) < 3, `${rises / seconds} rises a second`);
    });
  }

  test("fades out when told, and ends when told to stop", () => {
    const processor = processorAt(11025, "savtak");
    played(processor, 10);
    processor.port.onmessage({ data: { fadeOut: true } });
    const faded = played(processor, 4);
    assert.ok(faded.slice(200).every((v) => v === 0), "silence after the 10 ms fade");
    processor.port.onmessage({ data: { stop: true } });
    assert.equal(processor.process([], [[new Float32Array(128)]]), false);
  });
});
