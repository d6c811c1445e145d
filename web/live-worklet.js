// The live tone's audio thread: plays the blocks of the live signal the page sends, and asks
// for more while fewer than LowWater samples are waiting. Until the first block, and after
// the last, it plays silence. Told to stop, it asks for nothing more and ends.
"use strict";

const LowWater = 768;

class LiveToneProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;
    this.waiting = 0;
    this.stopped = false;
    this.port.onmessage = (event) => {
      if (event.data.stop) {
        this.stopped = true;
        return;
      }
      this.blocks.push(event.data.samples);
      this.waiting += event.data.samples.length;
    };
  }

  process(inputs, outputs) {
    if (this.stopped) {
      return false; // the processor may end: nothing calls the page any more
    }
    const out = outputs[0][0];
    let filled = 0;
    while (filled < out.length && this.blocks.length > 0) {
      const block = this.blocks[0];
      const count = Math.min(out.length - filled, block.length - this.offset);
      out.set(block.subarray(this.offset, this.offset + count), filled);
      filled += count;
      this.offset += count;
      if (this.offset === block.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    out.fill(0, filled);
    this.waiting -= filled;
    if (this.waiting < LowWater) {
      this.port.postMessage({ want: LowWater - this.waiting });
    }
    return true;
  }
}

registerProcessor("stemning-live-tone", LiveToneProcessor);
