// "Lyt vedvarende til tonen": the core's live signal played without end, following every
// change of the controls. Over http(s) it runs in an AudioWorklet fed in blocks; from the
// file system, where a worklet cannot be loaded, a script processor takes the blocks. A sound
// of a play button plays alone: the live tone fades out for it and starts again after it.
"use strict";

const LiveBlock = 256;   // samples sent at a time
const LiveAhead = 1024;  // samples kept waiting in the worklet: 93 ms at 11025 Hz

function makeLiveTone(core, output, values) {
  let tone = null;
  let node = null;
  let on = false;
  let pauses = 0;
  let workletLoaded = null;

  function feed(worklet, signal, count) {
    for (let sent = 0; sent < count && !signal.fadedOut(); sent += LiveBlock) {
      worklet.port.postMessage({ samples: signal.render(LiveBlock) });
    }
  }

  async function connect() {
    const context = output.context();
    if (context.state === "suspended") {
      await context.resume().catch(() => {});
    }
    const signal = new core.LiveTone(values());
    tone = signal;
    if (context.audioWorklet && location.protocol.startsWith("http")) {
      workletLoaded = workletLoaded || context.audioWorklet.addModule("live-worklet.js");
      await workletLoaded;
      const worklet = new AudioWorkletNode(context, "stemning-live-tone", { numberOfOutputs: 1, outputChannelCount: [1] });
      worklet.port.onmessage = (event) => feed(worklet, signal, event.data.want);
      feed(worklet, signal, LiveAhead);
      node = worklet;
    } else {
      const processor = context.createScriptProcessor(512, 0, 1);
      processor.onaudioprocess = (event) => event.outputBuffer.getChannelData(0).set(signal.render(512));
      node = processor;
    }
    node.connect(context.destination);
  }

  // Lets the signal fade out (10 ms) before the node goes.
  function disconnect() {
    if (!node) {
      return;
    }
    const [ending, ended] = [node, tone];
    ended.fadeOut();
    node = null;
    tone = null;
    setTimeout(() => {
      ending.disconnect();
      ended.delete();
    }, 150);
  }

  async function update() {
    const wanted = on && pauses === 0;
    if (wanted && !node) {
      await connect();
    } else if (!wanted && node) {
      disconnect();
    }
  }

  return {
    get on() { return on; },
    set(value) {
      on = value;
      return update();
    },
    changed() {
      if (tone) {
        tone.change(values());
      }
    },
    pause() {
      ++pauses;
      update();
    },
    resume() {
      --pauses;
      update();
    },
  };
}
