// "Lyt vedvarende til tonen": the core's live signal played without end, following every
// change of the controls. Over http(s) it runs in an AudioWorklet fed in blocks; from the
// file system, where a worklet cannot be loaded, a script processor takes the blocks. A sound
// of a play button plays alone: the live tone fades out for it and starts again after it.
"use strict";

const LiveBlock = 256;   // samples sent at a time
const LiveAhead = 1024;  // samples kept waiting in the worklet: 93 ms at 11025 Hz

function makeLiveTone(core, output, values) {
  let tone = null;
  let on = false;
  let pauses = 0;
  let workletLoaded = null;

  // One live tone from start to end: its signal, and the node that plays it. Once ended,
  // nothing of it calls into the signal, which is then freed.
  function makeRun(context) {
    const signal = new core.LiveTone(values());
    let ended = false;
    let node = null;
    const feed = (worklet, count) => {
      for (let sent = 0; sent < count && !ended && !signal.fadedOut(); sent += LiveBlock) {
        worklet.port.postMessage({ samples: signal.render(LiveBlock) });
      }
    };
    return {
      signal,
      async start() {
        if (context.audioWorklet && location.protocol.startsWith("http")) {
          workletLoaded = workletLoaded || context.audioWorklet.addModule("live-worklet.js");
          await workletLoaded;
          if (ended) {
            return;
          }
          const worklet = new AudioWorkletNode(context, "stemning-live-tone", { numberOfOutputs: 1, outputChannelCount: [1] });
          worklet.port.onmessage = (event) => feed(worklet, event.data.want);
          feed(worklet, LiveAhead);
          node = worklet;
        } else {
          const processor = context.createScriptProcessor(512, 0, 1);
          processor.onaudioprocess = (event) => {
            const out = event.outputBuffer.getChannelData(0);
            if (ended) {
              out.fill(0);
            } else {
              out.set(signal.render(512));
            }
          };
          node = processor;
        }
        node.connect(context.destination);
      },
      // Lets the signal fade out (10 ms), then stops the node and frees the signal.
      end() {
        signal.fadeOut();
        setTimeout(() => {
          ended = true;
          if (node) {
            if (node.port) {
              node.port.onmessage = null;
              node.port.postMessage({ stop: true });
            } else {
              node.onaudioprocess = null;
            }
            node.disconnect();
          }
          signal.delete();
        }, 150);
      },
    };
  }

  let run = null;

  async function update() {
    const wanted = on && pauses === 0;
    if (wanted && !run) {
      const context = output.context();
      if (context.state === "suspended") {
        await context.resume().catch(() => {});
      }
      if (!(on && pauses === 0) || run) {
        return; // turned off, or started by another call, meanwhile
      }
      run = makeRun(context);
      tone = run.signal;
      await run.start();
    } else if (!wanted && run) {
      const ending = run;
      run = null;
      tone = null;
      ending.end();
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
