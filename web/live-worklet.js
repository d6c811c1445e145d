// The live tone's audio thread: plays the blocks of the live signal the page sends, and asks
// for more while fewer than LowWater samples are waiting. Until the first block, and after
// the last, it plays silence.
"use strict";

const LowWater = 768;

class LiveToneProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;
    this.waiting = 0;
    this.port.onmessage = (event) => {
      this.blocks.push(event.data.samples);
      this.waiting += event.data.samples.length;
    };
  }

  process(inputs, outputs) {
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
