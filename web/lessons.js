// Lessons on the page: opened from a file or a file dropped on the page, saved as a download
// in the window's own format, the examples, and a link that holds the whole setup. The core
// reads and writes them; a bad file or link gets the window's Danish message.
"use strict";

const LinkKey = "opsaetning";

// Base64 in the URL's alphabet, so that the link needs no escaping.
function toLinkText(text) {
  const bytes = new TextEncoder().encode(text);
  let binary = "";
  bytes.forEach((b) => { binary += String.fromCharCode(b); });
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

function fromLinkText(text) {
  const binary = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

// A file name from the lesson's title, as the window suggests one.
function lessonFileName(title) {
  const name = (title || "").toLowerCase().replace(/[^\p{L}\p{N}]+/gu, "-").replace(/^-+|-+$/g, "");
  return (name || "opsaetning") + ".stemning";
}

function makeLessons(core, page) {
  const picker = document.createElement("input");
  picker.type = "file";
  picker.accept = ".stemning,application/json";
  picker.hidden = true;
  document.body.appendChild(picker);

  function open(bytes, where) {
    const read = core.readLesson(bytes);
    if (!read.setup) {
      page.tell("Kunne ikke åbne " + where + ": " + read.problem);
      return false;
    }
    page.apply(read.setup);
    return true;
  }

  async function openFile(file) {
    if (file.size > 1024 * 1024 + 1) {
      open(new Uint8Array(1024 * 1024 + 1), file.name); // refused as too large, unread
      return;
    }
    open(new Uint8Array(await file.arrayBuffer()), file.name);
  }

  picker.addEventListener("change", () => {
    if (picker.files.length > 0) {
      openFile(picker.files[0]);
    }
    picker.value = "";
  });
  addEventListener("dragover", (event) => {
    if ([...event.dataTransfer.types].includes("Files")) {
      event.preventDefault();
      event.dataTransfer.dropEffect = "copy";
    }
  });
  addEventListener("drop", (event) => {
    const file = event.dataTransfer.files[0];
    if (file) {
      event.preventDefault();
      openFile(file);
    }
  });

  // The setup a link holds, if the page was opened from one.
  function openLinked() {
    const found = new URLSearchParams(location.hash.slice(1)).get(LinkKey);
    if (found === null) {
      return;
    }
    let bytes;
    try {
      bytes = fromLinkText(found);
    } catch {
      bytes = new Uint8Array(0);
    }
    open(bytes, "linket");
  }

  return {
    choose() { picker.click(); },
    save() {
      const setup = page.setup();
      download(lessonFileName(setup.title), core.writeLesson(setup), "application/json");
    },
    examples() {
      return StemningExamples.map((example) => {
        const read = core.readLesson(example.text);
        const title = read.setup && read.setup.title ? read.setup.title : example.file.replace(/\.stemning$/, "");
        return { text: title, run: () => open(example.text, example.file) };
      });
    },
    // An address of this page that opens the current setup; the setup rides in the part
    // after #, which a browser never sends to the server.
    link() {
      const address = new URL(location.href);
      address.hash = LinkKey + "=" + toLinkText(core.writeLesson(page.setup()));
      return address.href;
    },
    openLinked,
  };
}

// "Analysér optagelse…": a recording's first steady note analysed by the core into a lesson.
// A WAVE file of 8 or 16 bits the core reads itself, at its own rate; anything else (FLAC,
// Ogg, 24-bit or float WAV) the browser decodes, at 48000 Hz. Channels are averaged.
function makeAnalysis(core, page) {
  const picker = document.createElement("input");
  picker.type = "file";
  picker.accept = "audio/*,.wav,.flac,.ogg,.oga";
  picker.hidden = true;
  document.body.appendChild(picker);

  async function decode(bytes) {
    const probe = new OfflineAudioContext(1, 1, 48000);
    const audio = await probe.decodeAudioData(bytes);
    const mono = new Float32Array(audio.length);
    for (let c = 0; c < audio.numberOfChannels; ++c) {
      audio.getChannelData(c).forEach((v, i) => { mono[i] += v / audio.numberOfChannels; });
    }
    return { mono, rate: audio.sampleRate };
  }

  picker.addEventListener("change", async () => {
    const file = picker.files[0];
    picker.value = "";
    if (!file) {
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    let found = core.analyseWave(bytes, file.name);
    if (!found) {
      let decoded;
      try {
        decoded = await decode(bytes.buffer);
      } catch (error) {
        page.tell("Kunne ikke læse " + file.name + ": " + (error && error.message ? error.message : String(error)));
        return;
      }
      found = core.analyseRecording(decoded.mono, decoded.rate, file.name);
    }
    if (!found.setup) {
      page.tell(found.problem);
      return;
    }
    page.apply(found.setup);
    page.tell(found.summary);
  });
  // "Optag en tone…": three seconds from the sound input, with its level shown, then the
  // same analysis. The browser asks the user first; nothing leaves the page.
  const RecordingSeconds = 3;
  async function record() {
    const dialog = document.getElementById("Optag");
    const level = document.getElementById("niveau");
    const back = document.activeElement;
    let stream;
    try {
      stream = await navigator.mediaDevices.getUserMedia({
        audio: { echoCancellation: false, noiseSuppression: false, autoGainControl: false } });
    } catch (error) {
      page.tell("Kunne ikke optage en tone: " + (error && error.message ? error.message : String(error)));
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
        level.value = Math.min(1, Math.max(...input.map(Math.abs)));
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
    const found = core.analyseRecording(taken, rate, "optagelsen");
    if (!found.setup) {
      page.tell(found.problem);
      return;
    }
    found.setup.title = "Optagelse";
    page.apply(found.setup);
    page.tell(found.summary);
  }

  return { choose: () => picker.click(), record };
}
