// A real instrument's note on the page: a recording, or a tone from the sound input, analysed
// by the core into the 14 harmonics and the lesson they make.
"use strict";

// "Analysér optagelse…": a recording's first steady note analysed by the core into a lesson.
// A WAVE file of 8 or 16 bits the core reads itself, at its own rate; anything else (FLAC,
// Ogg, 24-bit or float WAV) the browser decodes, at 48000 Hz. Channels are averaged.
function makeAnalysis(core, page) {
  async function decode(bytes) {
    const probe = new OfflineAudioContext(1, 1, 48000);
    const audio = await probe.decodeAudioData(bytes);
    const mono = new Float32Array(audio.length);
    for (let c = 0; c < audio.numberOfChannels; ++c) {
      audio.getChannelData(c).forEach((v, i) => { mono[i] += v / audio.numberOfChannels; });
    }
    return { mono, rate: audio.sampleRate };
  }

  async function analyseFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    page.panel.busy(file.name);
    let found = await page.runner.run({ kind: "wave", bytes, name: file.name });
    if (found === null) { // not a WAVE file the core reads itself
      let decoded;
      try {
        decoded = await decode(bytes.buffer);
      } catch (error) {
        page.panel.idle();
        page.tell(fill(tr("Kunne ikke læse %1: %2"), file.name, browserReason(error)));
        return;
      }
      found = await page.runner.run({ kind: "samples", mono: decoded.mono, rate: decoded.rate, name: file.name });
    }
    takeIn(found, file.name);
  }

  // What the analysis found, into the window and beside it; or why not.
  function takeIn(found, name, title) {
    page.panel.idle();
    if (found.cancelled) {
      document.getElementById("status").textContent = tr("Analysen er afbrudt");
      return false;
    }
    if (!found.setup) {
      page.tell(found.problem);
      return false;
    }
    if (title) {
      found.setup.title = title;
    }
    page.apply(found.setup);
    page.panel.show(found, name, title);
    return true;
  }
  const choose = makeFilePicker("audio/*,.wav,.flac,.ogg,.oga", analyseFile);
  // "Optag en tone…": three seconds from the sound input, with its level shown, then the
  // same analysis. The browser asks the user first; nothing leaves the page.
  const RecordingSeconds = 3;
  async function record() {
    const dialog = document.getElementById("Optag");
    const level = document.getElementById("niveau");
    level.parentElement.style.setProperty("--good-level", `${core.goodLevelShare() * 100}%`);
    document.getElementById("niveau-mark").textContent =
      fill(tr("I decibel; mærket viser, hvor tonen er kraftig nok: %1 dB"), core.goodLevelDb());
    const back = document.activeElement;
    if (soundInputReason()) {
      page.tell(fill(tr("Kunne ikke optage en tone: %1"), soundInputReason()));
      return;
    }
    let stream;
    try {
      stream = await navigator.mediaDevices.getUserMedia({
        audio: { echoCancellation: false, noiseSuppression: false, autoGainControl: false } });
    } catch (error) {
      page.tell(fill(tr("Kunne ikke optage en tone: %1"), browserReason(error)));
      return;
    }
    const context = new AudioContext();
    const source = context.createMediaStreamSource(stream);
    const taker = context.createScriptProcessor(4096, 1, 1);
    const wanted = Math.round(RecordingSeconds * context.sampleRate);
    const taken = new Float32Array(wanted);
    let count = 0;
    const finished = new Promise((resolve) => {
      taker.onaudioprocess = (event) => {
        const input = event.inputBuffer.getChannelData(0);
        const n = Math.min(input.length, wanted - count);
        taken.set(input.subarray(0, n), count);
        count += n;
        level.value = core.meterShare(Math.sqrt(input.reduce((sum, v) => sum + v * v, 0) / input.length));
        if (count >= wanted) {
          resolve(true);
        }
      };
      document.getElementById("btnOptagAnnuller").onclick = () => resolve(false);
      dialog.oncancel = () => resolve(false);
    });
    source.connect(taker);
    taker.connect(context.destination); // a script processor runs only while connected
    dialog.showModal();
    const complete = await finished;
    source.disconnect();
    taker.disconnect();
    stream.getTracks().forEach((track) => track.stop());
    const rate = context.sampleRate;
    context.close();
    dialog.close();
    back?.focus();
    if (!complete) {
      return;
    }
    page.panel.busy("optagelsen");
    takeIn(await page.runner.run({ kind: "samples", mono: taken, rate, name: "optagelsen" }), "optagelsen", "Optagelse");
  }

  return { choose, record, play: () => page.panel.play(), canPlay: () => page.panel.hasRecording() };
}
