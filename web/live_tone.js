// "Lyt vedvarende til tonen": the core's live signal played without end, following every
// change of the controls. Over http(s) an AudioWorklet computes it in the audio thread, from
// the core's own module (stemning-live.wasm), and a change reaches it as settings; from the
// file system, where a worklet cannot be loaded, a script processor asks the page for blocks.
// A sound of a play button plays alone: the live tone fades out for it and starts again after.
"use strict";

const LiveBlock = 512;  // samples the script processor asks for at a time
const LiveFadeMs = 150; // the fade-out (10 ms), with room for the output's latency

function makeLiveTone(core, output, values) {
  let on = false;
  let pauses = 0;
  let workletLoaded = null;
  let moduleBytes = null;
  let workletFailed = false;

  function workletModule(context) {
    workletLoaded = workletLoaded || context.audioWorklet.addModule(`live-worklet.js?v=${SiteVersion}`);
    moduleBytes = moduleBytes || fetch(`stemning-live.wasm?v=${SiteVersion}`).then((response) => {
      if (!response.ok) {
        throw new Error(`stemning-live.wasm: ${response.status}`);
      }
      return response.arrayBuffer();
    });
    return Promise.all([workletLoaded, moduleBytes]).then(([, bytes]) => bytes);
  }

  // One live tone in the audio thread, from start to end. Once ended, nothing of it runs.
  function workletRun(context) {
    let ended = false;
    let node = null;
    return {
      async start() {
        const bytes = await workletModule(context);
        if (ended) {
          return;
        }
        node = new AudioWorkletNode(context, "stemning-live-tone", { numberOfInputs: 0, numberOfOutputs: 1,
          outputChannelCount: [1], processorOptions: { bytes, settings: core.liveSettings(values()) } });
        node.onprocessorerror = () => console.warn("stemning: the live tone stopped with an error");
        node.connect(context.destination);
      },
      change() {
        node?.port.postMessage({ settings: core.liveSettings(values()) });
      },
      end() {
        ended = true;
        if (!node) {
          return;
        }
        const playing = node;
        playing.port.postMessage({ fadeOut: true });
        setTimeout(() => {
          playing.port.postMessage({ stop: true });
          playing.disconnect();
        }, LiveFadeMs);
      },
    };
  }

  // One live tone rendered on the page for a script processor. Once ended, nothing of it
  // calls into the signal, which is then freed.
  function scriptRun(context) {
    const signal = new core.LiveTone(values());
    let ended = false;
    let node = null;
    return {
      async start() {
        node = context.createScriptProcessor(LiveBlock, 0, 1);
        node.onaudioprocess = (event) => {
          const out = event.outputBuffer.getChannelData(0);
          if (ended) {
            out.fill(0);
          } else {
            out.set(signal.render(LiveBlock));
          }
        };
        node.connect(context.destination);
      },
      change() {
        if (!ended) {
          signal.change(values());
        }
      },
      // Lets the signal fade out (10 ms), then stops the node and frees the signal.
      end() {
        signal.fadeOut();
        setTimeout(() => {
          ended = true;
          node.onaudioprocess = null;
          node.disconnect();
          signal.delete();
        }, LiveFadeMs);
      },
    };
  }

  function makeRun(context) {
    const worklet = context.audioWorklet && location.protocol.startsWith("http") && !workletFailed;
    return worklet ? workletRun(context) : scriptRun(context);
  }

  let run = null;

  // Starts a run; a worklet that cannot be loaded (its module missing, say) leaves the tone
  // to the script processor from then on.
  async function begin(context) {
    run = makeRun(context);
    const starting = run;
    try {
      await starting.start();
    } catch (error) {
      if (workletFailed) {
        throw error;
      }
      console.warn(`stemning: the live tone plays from the page instead (${error.message})`);
      workletFailed = true;
      starting.end();
      if (run === starting) {
        run = null;
        await update();
      }
    }
  }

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
      await begin(context);
    } else if (!wanted && run) {
      const ending = run;
      run = null;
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
      run?.change();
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
