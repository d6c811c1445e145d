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

  function playNow(image) {
    const sound = core.playableSound(image);
    if (!sound || sound.samples.length === 0) {
      return Promise.resolve();
    }
    const ctx = audioContext();
    const buffer = ctx.createBuffer(1, sound.samples.length, sound.sampleRate);
    buffer.copyToChannel(sound.samples, 0);
    const source = ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(ctx.destination);
    return new Promise((resolve) => {
      source.onended = () => resolve();
      const start = () => source.start();
      if (ctx.state === "suspended") {
        ctx.resume().then(start, start);
      } else {
        start();
      }
    });
  }

  return {
    context: audioContext,
    // Plays `image` once every sound asked for before it has ended; the returned promise is
    // kept when it has been played.
    play(image) {
      queue = queue.then(() => playNow(image));
      return queue;
    },
  };
}
