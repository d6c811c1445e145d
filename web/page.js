// The window's handlers on the page: the sliders, the play buttons, the presets, reset and
// vibrato. Every number a control shows and every sound comes from the core.
"use strict";

const presetButtons = { btnSavtak: "savtak", btnFirkant: "firkant", btnTrekant: "trekant" };
const playButtons = { btnSpilTone: "TONE", btnSpilRenTreklang: "REN", btnSpilTempereretTreklang: "TEMP" };

function startPage(core) {
  const design = core.design();
  const root = document.getElementById("Form1");
  const get = buildWindow(design, core, root);
  const plot = makePlot(root, design.width, design.height);
  const output = makeSoundOutput(core);
  const live = makeLiveTone(core, output, () => values());
  let harmonicsPanel = null; // "Vis deltonerne", once it is made
  let windowScale = 1;
  const status = document.getElementById("status");
  const sliders = {};

  const harmonics = design.columns.map((_, k) => ({ sine: "sc" + k + "s", cosine: "sc" + k + "c" }));
  const volume = () => sliders.ScrollBar1.position;

  // The controls' values, as the core reads them.
  function values() {
    return {
      sine: harmonics.map((h) => sliders[h.sine].shownValue),
      cosine: harmonics.map((h) => sliders[h.cosine].shownValue),
      volume: volume(),
      durationMs: sliders.ScrollBar2.position * 50,
      frequency: sliders.ScrollBar3.position,
      vibrato: get("cbVibrato").checked,
      vibratoText: get("edtFREK").value,
      silenced: harmonicsPanel ? harmonicsPanel.silenced() : 0, // heard, never kept in a lesson
    };
  }

  let holding = false; // a preset or reset is moving several sliders
  function redraw() {
    if (holding) {
      return;
    }
    const v = values();
    const amplitudes = core.amplitudes(v);
    design.columns.forEach((column, k) => {
      get(column.sineValueName).textContent = String(v.sine[k]);
      get(column.cosineValueName).textContent = String(v.cosine[k]);
      get("lb" + k).textContent = String(amplitudes[k]);
      get(harmonics[k].sine).setAttribute("aria-description", core.amplitudeDescription(amplitudes[k]));
    });
    plot.show(core.curve(v));
    toneChanged();
  }
  function toneChanged() {
    live.changed();
    harmonicsPanel?.update();
  }

  function frequencyChanged() {
    get("FrequencyLbl").textContent = sliders.ScrollBar3.position + tr(" Hz");
    toneChanged();
  }

  function harmonicChanged(how) {
    redraw();
    // After a change by pointer or a preset, Space or Enter plays the tone at once; a slider
    // moved by the keyboard keeps the focus.
    if (how !== "keyboard") {
      get("btnSpilTone").focus();
    }
  }

  function play(mode) {
    live.pause();
    output.play(core.soundImage(values(), mode)).then(() => live.resume());
  }

  const seconds = new Intl.NumberFormat(numberLocale(), { maximumSignificantDigits: 3 });
  const valueTexts = {
    ScrollBar2: (shown) => fill(tr("%1 sekunder"), seconds.format((shown * 50) / 1000)),
    ScrollBar3: (shown) => fill(tr("%1 Hz"), shown),
  };
  const captions = { ScrollBar1: "Label1", ScrollBar2: "Label2", ScrollBar3: "Label3" };
  const unitsPerStep = { ScrollBar2: 50 / 1000 }; // the length is typed in seconds
  const typedField = makeTypedValueField(root, design, core, (text) => { status.textContent = text; });
  const typing = (name) => (typed) => typedField.open(get(name), sliders[name], typed, unitsPerStep[name] || 1);
  for (const entry of design.controls.filter((c) => c.kind === "slider")) {
    const element = get(entry.name);
    element.setAttribute("aria-labelledby", captions[entry.name]);
    sliders[entry.name] = makeSlider(element, {
      box: entry.box, minimum: entry.minimum, maximum: entry.maximum, position: entry.position,
      vertical: false, negated: false, valueText: valueTexts[entry.name], typing: typing(entry.name),
      changed: entry.name === "ScrollBar3" ? frequencyChanged : () => live.changed(),
    });
  }
  harmonics.forEach((h, k) => {
    for (const name of [h.sine, h.cosine]) {
      const column = design.columns[k];
      sliders[name] = makeSlider(get(name), {
        box: { width: column.sliderWidth, height: design.rows.sliderHeight },
        minimum: design.rows.harmonicMinimum, maximum: design.rows.harmonicMaximum,
        position: name === "sc0s" ? design.rows.harmonicMinimum : 0,
        vertical: true, negated: true, changed: harmonicChanged, activated: () => play("TONE"), typing: typing(name),
      });
    }
  });

  function applyPositions(sinePositions, button) {
    holding = true;
    harmonics.forEach((h, k) => {
      sliders[h.sine].setPosition(sinePositions[k]);
      sliders[h.cosine].setPosition(0);
    });
    holding = false;
    redraw();
    get("btnSpilTone").focus();
    status.textContent = core.presetAnnouncement(get(button).textContent, values());
  }

  for (const [button, mode] of Object.entries(playButtons)) {
    get(button).addEventListener("click", () => play(mode));
  }
  for (const [button, preset] of Object.entries(presetButtons)) {
    get(button).addEventListener("click", () => applyPositions(core.presetPositions(preset), button));
  }
  get("btnReset").addEventListener("click", () => applyPositions(core.presetPositions("sinus"), "btnReset"));
  get("Button2").addEventListener("click", () => applyPositions(core.presetPositions("sinus"), "Button2"));

  const vibratoLabels = ["lblvib1", "lblvib2", "Label5"];
  function vibratoChanged() {
    const on = get("cbVibrato").checked;
    get("edtFREK").disabled = !on;
    for (const name of vibratoLabels) {
      get(name).classList.toggle("hidden", !on);
    }
    toneChanged();
  }
  get("cbVibrato").addEventListener("change", vibratoChanged);
  get("edtFREK").addEventListener("input", toneChanged);

  // The whole setup, as a lesson holds it, and a lesson's setup put on the controls.
  let lessonText = { title: "", note: "" };
  let found = null; // the setup an analysis made, while it is the last one taken in
  const setup = () => ({ ...values(), ...lessonText, found });
  function apply(lesson) {
    found = lesson.analysis ? lesson : null;
    holding = true;
    harmonics.forEach((h, k) => {
      sliders[h.sine].setShownValue(lesson.sine[k]);
      sliders[h.cosine].setShownValue(lesson.cosine[k]);
    });
    holding = false;
    redraw();
    sliders.ScrollBar1.setPosition(lesson.volume);
    sliders.ScrollBar2.setPosition(lesson.durationMs / 50);
    sliders.ScrollBar3.setPosition(lesson.frequency);
    get("edtFREK").value = lesson.vibratoText;
    get("cbVibrato").checked = lesson.vibrato;
    vibratoChanged();
    lessonText = { title: lesson.title, note: lesson.note };
    get("btnSpilTone").focus();
    status.textContent = [lesson.title, lesson.note].filter((t) => t).join(". ");
  }

  const tell = makeMessage();
  // "Titel og note…": the lesson's title and its note to the class, kept with the setup.
  function editNotes() {
    const dialog = get("TitelOgNote");
    const back = document.activeElement;
    get("edtTitel").value = lessonText.title;
    get("edtNote").value = lessonText.note;
    // Taken as OK is pressed, before the dialog has closed, so that a save right after it
    // has them.
    dialog.querySelector("form").onsubmit = (event) => {
      if (event.submitter && event.submitter.value === "ok") {
        lessonText = { title: get("edtTitel").value.trim(), note: get("edtNote").value.trim() };
      }
    };
    dialog.onclose = () => back?.focus();
    dialog.returnValue = "";
    dialog.showModal();
  }
  const lessons = makeLessons(core, { apply, setup, tell });
  const menu = makeMenu(document.getElementById("stage"), root, document.getElementById("menuButton"));
  const setLive = (on) => {
    live.set(on);
    get("actVedvarende").setAttribute("aria-checked", String(on));
    status.textContent = on ? tr("Vedvarende tone til") : tr("Vedvarende tone fra");
  };
  const runner = makeAnalysisRunner(core);
  const panel = makeAnalysisPanel({
    apply, runner, relayout: () => fit(), playSamples: (samples, rate) => output.playSamples(samples, rate) });
  const analysis = makeAnalysis(core, { apply, tell, panel, runner });
  harmonicsPanel = makeHarmonicsPanel({ core, values, relayout: () => fit(), scale: () => windowScale,
    changed: () => live.changed(), focusWindow: () => get("btnSpilTone").focus(), applyWeights(weights) {
      holding = true;
      harmonics.forEach((h, k) => {
        sliders[h.sine].setShownValue(weights.sine[k]);
        sliders[h.cosine].setShownValue(weights.cosine[k]);
      });
      holding = false;
      redraw();
    } });
  buildMenu(menu, { core, lessons, values, tell, design, lessonText: () => lessonText, live, setLive, editNotes, analysis,
    harmonics: harmonicsPanel });
  // Escape in the window ends the live tone, and lets every harmonic sound again.
  addEventListener("keydown", (event) => {
    if (event.key === "Escape" && document.getElementById("Menu").hidden) {
      if (live.on) {
        setLive(false);
      }
      harmonicsPanel.hearAll();
    }
  });

  frequencyChanged();
  plot.show(core.startCurve());
  lessons.openLinked();
  // A second link opened in this tab (pasted into the address bar, or followed) applies at once.
  window.addEventListener("hashchange", () => lessons.openLinked());
  // The curve layer is drawn at the pixels the window really covers on the screen.
  function fit() {
    const place = fitToViewport(root, design);
    plot.rescale(place);
    growTouchAreas(root, design, place.scale);
    windowScale = place.scale;
    harmonicsPanel.update();
  }
  fit();
  addEventListener("resize", fit);
  root.removeAttribute("aria-busy");
  // As the window starts: the keyboard on "Lyt til tonen alene", unless a link's message has it.
  if (!document.querySelector("dialog[open]")) {
    get("btnSpilTone").focus();
  }
  announceOnce(status);
  document.documentElement.dataset.ready = "true";
}

// An announcement is heard once: a dialog's opening clears it, so that the page coming back
// from the dialog does not present it again.
function announceOnce(status) {
  const cleared = new MutationObserver(() => {
    if (document.querySelector("dialog[open]")) {
      status.textContent = "";
    }
  });
  for (const dialog of document.querySelectorAll("dialog")) {
    cleared.observe(dialog, { attributes: true, attributeFilter: ["open"] });
  }
}

// The panels beside the window, in CSS pixels: each one's width where they stand to the right,
// and its height where they stand below.
const Panels = [{ id: "Analyse", beside: 320, below: 300 }, { id: "Deltoner", beside: 440, below: 380 }];

// Scales the window as a whole to fit the viewport below the menu bar, keeping its
// proportions, and centres it, its corner on a device pixel. The panels shown (the analysis,
// the harmonics) are given room beside the window or below it, whichever leaves the window
// larger, so that they cover nothing. Returns the window's scale and corner.
function fitToViewport(root, design) {
  const bar = document.getElementById("bar").offsetHeight;
  const height = innerHeight - bar;
  const onDevicePixel = (v) => Math.round(v * (window.devicePixelRatio || 1)) / (window.devicePixelRatio || 1);
  const shown = Panels.filter((p) => !document.getElementById(p.id).hidden);
  const besideRoom = shown.reduce((sum, p) => sum + p.beside, 0), belowRoom = shown.reduce((sum, p) => sum + p.below, 0);
  const fitting = (width, tall) => Math.min(width / design.width, tall / design.height);
  const below = shown.length > 0 && fitting(innerWidth, height - belowRoom) > fitting(innerWidth - besideRoom, height);
  const room = below ? { width: innerWidth, height: height - belowRoom } : { width: innerWidth - besideRoom, height };
  const scale = fitting(room.width, room.height);
  const left = onDevicePixel(Math.max(0, (room.width - design.width * scale) / 2));
  const top = onDevicePixel(bar + Math.max(0, (room.height - design.height * scale) / 2));
  root.style.transform = "translate(" + left + "px, " + top + "px) scale(" + scale + ")";
  let at = below ? bar + room.height : room.width;
  for (const p of shown) {
    Object.assign(document.getElementById(p.id).style, below
      ? { left: "0px", top: at + "px", width: innerWidth + "px", height: p.below + "px" }
      : { left: at + "px", top: bar + "px", width: p.beside + "px", height: height + "px" });
    at += below ? p.below : p.beside;
  }
  return { scale, left, top };
}

// The app's manifest, over http(s) only: from the file system a browser refuses to read it.
if (location.protocol.startsWith("http")) {
  const manifest = document.createElement("link");
  manifest.rel = "manifest";
  manifest.href = "manifest.webmanifest";
  document.head.append(manifest);
}

// A tab keeps the version it was loaded with; once a newer one has taken over, it offers it.
if ("serviceWorker" in navigator && location.protocol.startsWith("http")) {
  const workers = navigator.serviceWorker;
  workers.addEventListener("message", (event) => {
    if (event.data?.version && event.data.version !== SiteVersion) {
      const offer = document.getElementById("newVersion");
      offer.hidden = false;
      offer.onclick = () => location.reload();
    }
  });
  workers.addEventListener("controllerchange", () => workers.controller?.postMessage("version"));
  workers.register("service-worker.js").then(() => workers.controller?.postMessage("version")).catch(() => {});
}

coreLoaded.then((core) => speakLanguage(core, chosenLanguage(core)).then(() => {
  translateDocument();
  startPage(core);
}));
