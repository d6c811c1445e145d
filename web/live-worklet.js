// The live tone's audio thread: the core's live signal, from its own WebAssembly module,
// rendered here a render quantum at a time, so that no sample waits on the page. The page
// sends the module's bytes and the first settings when it makes the node, then a message for
// each change ({settings}), the fade-out ({fadeOut}) and the end ({stop}). A change takes
// effect at the next quantum. The core renders at 11025 Hz; an output at another rate gets the
// signal resampled, so that its pitch stays right.
"use strict";

const CoreRate = 11025;
let compiled = null; // the module, compiled once for every tone of this page

// The module asks the system for nothing while it plays; should it fail, the import it calls
// ends the processor with an error that the page hears of.
function importsFor(module) {
  const imports = {};
  for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
    if (kind === "function") {
      imports[from] = imports[from] || {};
      imports[from][name] = () => {
        throw new Error(`the live tone's module failed (${name})`);
      };
    }
  }
  return imports;
}

class LiveToneProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const { bytes, settings } = options.processorOptions;
    compiled = compiled || new WebAssembly.Module(bytes);
    this.core = new WebAssembly.Instance(compiled, importsFor(compiled)).exports;
    this.core._initialize();
    this.writeSettings(settings);
    this.core.stemning_live_start();
    this.stopped = false;
    // For another output rate: the two core samples the output lies between, and where.
    this.step = CoreRate / sampleRate;
    this.position = 1;
    this.before = 0;
    this.after = 0;
    this.rendered = new Float32Array(0);
    this.used = 0;
    this.port.onmessage = (event) => this.take(event.data);
  }

  writeSettings(row) {
    new Float64Array(this.core.memory.buffer, this.core.stemning_live_settings(), row.length).set(row);
  }

  take(message) {
    if (message.settings) {
      this.writeSettings(message.settings);
      this.core.stemning_live_change();
    }
    if (message.fadeOut) {
      this.core.stemning_live_fade_out();
    }
    if (message.stop) {
      this.stopped = true;
      this.port.onmessage = null;
    }
  }

  // The next `count` samples of the core's signal, at its own rate.
  render(count) {
    return new Float32Array(this.core.memory.buffer, this.core.stemning_live_render(count), count);
  }

  nextCoreSample() {
    if (this.used === this.rendered.length) {
      this.rendered = this.render(128).slice();
      this.used = 0;
    }
    return this.rendered[this.used++];
  }

  resampleInto(out) {
    for (let i = 0; i < out.length; ++i) {
      while (this.position >= 1) {
        this.before = this.after;
        this.after = this.nextCoreSample();
        this.position -= 1;
      }
      out[i] = this.before + (this.after - this.before) * this.position;
      this.position += this.step;
    }
  }

  process(inputs, outputs) {
    if (this.stopped) {
      return false; // the node may be collected: nothing of it runs any more
    }
    const out = outputs[0][0];
    if (sampleRate === CoreRate) {
      out.set(this.render(out.length));
    } else {
      this.resampleInto(out);
    }
    return true;
  }
}

registerProcessor("stemning-live-tone", LiveToneProcessor);
