// Plays the WAVE images the core renders, through Web Audio, one after the other: a sound
// asked for while another plays waits for it to end, as the window's buttons do.
"use strict";

function makeSoundOutput(core) {
  let context = null;
  let queue = Promise.resolve();

  function audioContext() {
    if (!context) {
      try {
        context = new AudioContext({ sampleRate: 11025 });
      } catch (error) {
        context = new AudioContext(); // a browser that will not run at 11025 Hz resamples
      }
    }
    return context;
  }

  // Whether the browser lets the page play: a context it keeps suspended (no sound device,
  // or sound not yet allowed) is given two seconds to start, so a sound never waits forever.
  async function running(ctx) {
    if (ctx.state !== "running") {
      await Promise.race([ctx.resume().catch(() => {}), new Promise((resolve) => setTimeout(resolve, 2000))]);
    }
    return ctx.state === "running";
  }

  async function playNow(image) {
    const sound = core.playableSound(image);
    if (sound) {
      await playSamplesNow(sound.samples, sound.sampleRate);
    }
  }

  async function playSamplesNow(samples, rate) {
    if (samples.length === 0) {
      return;
    }
    const ctx = audioContext();
    if (!(await running(ctx))) {
      // As the window does without a sound server: nothing is played, and the page goes on.
      console.warn("stemning: the browser plays no sound on this page (its audio stays suspended)");
      return;
    }
    const buffer = ctx.createBuffer(1, samples.length, rate);
    buffer.copyToChannel(samples, 0);
    const source = ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(ctx.destination);
    await new Promise((resolve) => {
      source.onended = () => resolve();
      // Should the audio stop on its own (a device gone), the next sound still gets its turn.
      setTimeout(resolve, buffer.duration * 1000 + 1000);
      source.start();
    });
  }

  return {
    context: audioContext,
    // Plays mono samples at `rate` (a recording) in the same turn as the sounds.
    playSamples(samples, rate) {
      queue = queue.then(() => playSamplesNow(samples, rate));
      return queue;
    },
    // Plays `image` once every sound asked for before it has ended; the returned promise is
    // kept when it has been played.
    play(image) {
      queue = queue.then(() => playNow(image));
      return queue;
    },
  };
}
