// The analysis beside the window, as the desktop program's small window beside its own: what
// was found, the note over time with the analysed stretch shaded, another stretch picked by
// pointer (mouse, finger or pen) or keyboard, and "Lyt til optagelsen".
"use strict";

const TimelineRangeDb = 60; // the scale: from the strongest level down this far
const TimelineMargins = { left: 34, top: 9, right: 4, bottom: 16 };
const ShortestStretch = 0.03, ClickStretch = 0.2; // seconds
const HarmonicColours = ["#1f4e9c", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd", "#8c564b", "#e377c2", "#7f7f7f",
  "#bcbd22", "#17becf", "#393b79", "#ad494a", "#637939", "#e7ba52"];

function makeAnalysisPanel(page) {
  const runner = page.runner;
  const panel = document.getElementById("Analyse");
  const progress = document.getElementById("analyseFremdrift");
  const cancel = document.getElementById("btnAnnullerAnalyse");
  const result = document.getElementById("analyseResultat");
  const canvas = document.getElementById("deltonerOverTid");
  const description = document.getElementById("deltonerBeskrivelse");
  const playButton = document.getElementById("btnLytTilOptagelsen");
  const whenDone = [canvas, playButton.parentElement]; // the picture and the buttons, once it has ended
  let note = null; // {recording, overTime, name, from, to, chosen, strongest}

  const start = () => note.overTime.seconds[0] - note.overTime.hopSeconds / 2;
  const end = () => note.overTime.seconds[note.overTime.seconds.length - 1] + note.overTime.hopSeconds / 2;
  const plotWidth = () => canvas.clientWidth - TimelineMargins.left - TimelineMargins.right;
  const plotHeight = () => canvas.clientHeight - TimelineMargins.top - TimelineMargins.bottom;
  const xAt = (t) => TimelineMargins.left + (t - start()) / Math.max(1e-9, end() - start()) * plotWidth();
  const yAt = (db) => TimelineMargins.top + Math.min(TimelineRangeDb, Math.max(0, note.strongest - db)) / TimelineRangeDb * plotHeight();
  const timeAt = (x) => start() + Math.min(1, Math.max(0, (x - TimelineMargins.left) / plotWidth())) * (end() - start());

  function draw() {
    if (!note || panel.hidden) {
      return;
    }
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.round(canvas.clientWidth * ratio);
    canvas.height = Math.round(canvas.clientHeight * ratio);
    const g = canvas.getContext("2d");
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    const ink = getComputedStyle(panel).color;
    g.fillStyle = "#fff";
    g.fillRect(0, 0, canvas.clientWidth, canvas.clientHeight);
    g.fillStyle = "rgba(42, 122, 176, 0.28)";
    g.fillRect(xAt(note.from), TimelineMargins.top, xAt(note.to) - xAt(note.from), plotHeight());
    g.strokeStyle = ink;
    g.fillStyle = ink;
    g.lineWidth = 1;
    g.font = "10px 'Liberation Sans', Arial, sans-serif";
    g.textAlign = "right";
    g.textBaseline = "middle";
    for (let db = 0; db <= TimelineRangeDb; db += 20) {
      g.fillText(db === 0 ? "0 dB" : String(-db), TimelineMargins.left - 5, yAt(note.strongest - db));
    }
    g.strokeRect(TimelineMargins.left, TimelineMargins.top, plotWidth(), plotHeight());
    const seconds = end() - start();
    const step = seconds > 8 ? 2 : seconds > 3 ? 1 : seconds > 1 ? 0.5 : 0.1;
    g.textAlign = "center";
    g.textBaseline = "top";
    for (let t = Math.ceil(start() / step) * step; t <= end() + 1e-9; t += step) {
      const label = t.toFixed(step < 1 ? 1 : 0).replace(".", ",") + " s";
      const half = g.measureText(label).width / 2; // kept inside the picture at its ends
      const x = Math.min(Math.max(xAt(t), half), canvas.clientWidth - half);
      g.fillText(label, x, TimelineMargins.top + plotHeight() + 2);
    }
    g.save();
    g.beginPath();
    g.rect(TimelineMargins.left, TimelineMargins.top, plotWidth(), plotHeight());
    g.clip();
    const levels = note.overTime.harmonicDb;
    for (let k = 13; k >= 0; --k) { // the fundamental drawn last, on top
      g.strokeStyle = HarmonicColours[k];
      g.lineWidth = k === 0 ? 2 : 1.2;
      g.beginPath();
      note.overTime.seconds.forEach((t, i) => (i === 0 ? g.moveTo : g.lineTo).call(g, xAt(t), yAt(levels[i * 14 + k])));
      g.stroke();
    }
    g.restore();
  }

  function told(found) {
    note.summary = found.summary;
    result.textContent = found.summary;
    description.textContent = found.description;
    note.from = found.setup.analysis.fromSeconds;
    note.to = found.setup.analysis.toSeconds;
    draw();
  }

  // An analysis under way: its name, an indication that it works, and "Annullér" (or Escape).
  function busy(name) {
    panel.hidden = false;
    result.textContent = fill(tr("Analyserer %1 …"), name);
    progress.hidden = cancel.hidden = false;
    whenDone.forEach((element) => { element.hidden = true; });
    page.relayout();
  }

  // The analysis has ended: the panel as it was before it, where there was a note.
  function idle() {
    progress.hidden = cancel.hidden = true;
    whenDone.forEach((element) => { element.hidden = false; });
    if (note) {
      result.textContent = note.summary;
      draw();
    } else {
      panel.hidden = true;
    }
    page.relayout();
  }
  cancel.addEventListener("click", () => runner.cancel());
  addEventListener("keydown", (event) => {
    if (event.key === "Escape" && runner.busy() && !progress.hidden) {
      runner.cancel();
    }
  });

  // The note of a recording just analysed, shown beside the window.
  function show(found, name, title) {
    let strongest = -100;
    found.overTime.harmonicDb.forEach((db) => { strongest = Math.max(strongest, db); });
    note = { recording: found.recording, overTime: found.overTime, name, title, chosen: false, strongest };
    panel.hidden = false;
    playButton.disabled = false;
    page.relayout();
    told(found);
  }

  // Analyses the stretch the student picked, on the runner; the sliders, the curve and the text
  // follow. A stretch picked while another is analysed waits, and only the latest is taken.
  let waiting = null;
  async function choose(from, to) {
    const length = Math.min(Math.max(to - from, ShortestStretch), end() - start());
    from = Math.min(Math.max(from, start()), end() - length);
    if (runner.busy()) {
      waiting = [from, from + length];
      return;
    }
    const { samples, rate, startSeconds } = note.recording;
    const found = await runner.run({ kind: "stretch", samples, rate, startSeconds, from, to: from + length, name: note.name });
    if (waiting) {
      const [f, t] = waiting;
      waiting = null;
      choose(f, t);
      return;
    }
    if (found.cancelled) {
      return;
    }
    if (!found.setup) {
      result.textContent = tr("Ingen stabil tone i den valgte del");
      return;
    }
    found.setup.title = note.title ?? found.setup.title;
    note.chosen = true;
    const focused = document.activeElement;
    page.apply(found.setup);
    focused?.focus(); // the picture keeps the keyboard
    told(found);
  }

  let anchor = null;
  canvas.addEventListener("pointerdown", (event) => {
    if (!note) {
      return;
    }
    canvas.setPointerCapture(event.pointerId);
    anchor = timeAt(event.offsetX);
    canvas.focus();
  });
  canvas.addEventListener("pointermove", (event) => {
    if (anchor !== null) {
      const t = timeAt(event.offsetX);
      note.from = Math.min(anchor, t);
      note.to = Math.max(anchor, t);
      draw();
    }
  });
  canvas.addEventListener("pointerup", (event) => {
    if (anchor === null) {
      return;
    }
    const t = timeAt(event.offsetX);
    const from = Math.min(anchor, t), to = Math.max(anchor, t);
    anchor = null;
    to - from < ShortestStretch ? choose(t - ClickStretch / 2, t + ClickStretch / 2) : choose(from, to);
  });
  canvas.addEventListener("keydown", (event) => {
    if (!note) {
      return;
    }
    const step = Math.max(0.01, (end() - start()) / 40), length = note.to - note.from;
    const moves = {
      ArrowLeft: event.shiftKey ? [note.from, note.to - step] : [note.from - step, note.to - step],
      ArrowRight: event.shiftKey ? [note.from, note.to + step] : [note.from + step, note.to + step],
      Home: [start(), start() + length],
      End: [end() - length, end()],
    };
    if (moves[event.key]) {
      event.preventDefault();
      choose(...moves[event.key]);
    }
  });
  new ResizeObserver(draw).observe(canvas); // drawn anew at the size it is laid out at
  document.getElementById("btnLukAnalyse").addEventListener("click", () => {
    panel.hidden = true;
    page.relayout();
    document.getElementById("btnSpilTone").focus();
  });

  // "Lyt til optagelsen": the recording as it was (its first minute), or the stretch picked.
  function play() {
    if (!note) {
      return;
    }
    const { samples, rate, startSeconds } = note.recording;
    const at = (t) => Math.min(samples.length, Math.max(0, Math.round((t - startSeconds) * rate)));
    const heard = note.chosen ? samples.subarray(at(note.from), at(note.to)) : samples.subarray(0, at(startSeconds + 60));
    page.playSamples(heard, rate);
  }
  playButton.addEventListener("click", play);

  return { show, busy, idle, play, hasRecording: () => note !== null };
}
