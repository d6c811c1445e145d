// "Deltoner" beside the window, as the desktop program's view: every harmonic with weight as
// its own curve at the window's plot scale, with its frequency, note, cents and level, the sum
// as it is heard, mute and solo for every sound the page makes, the triads' beating partials,
// "Bland faserne", and the picture for a worksheet. Every number and text comes from the core.
"use strict";

const HarmonicInk = ["#0072b2", "#d55e00", "#009e73", "#cc79a7", "#000", "#8a6100"];
const CurveWide = 330, CurveUnit = 70; // the window's plot: two periods, and the height of 1

function makeHarmonicsPanel(page) {
  const { core } = page;
  const byId = (id) => document.getElementById(id);
  const panel = byId("Deltoner"), list = byId("lstDeltoner"), heard = byId("lblHoeres");
  const beats = { REN: byId("lstRenSvaevninger"), TEMP: byId("lstTempereretSvaevninger") };
  const partners = byId("lblVibratoSvaevninger"), undo = byId("btnFortrydBlanding");
  let silenced = 0, current = 0, picked = -1, rows = [], beforeMix = null, mixed = null;
  const highContrast = () => document.documentElement.classList.contains("high-contrast");
  const heightOf = (row) => 2 * Math.ceil(row.peak * CurveUnit) + 8;
  const inkOf = (row) => (highContrast() || !row.number ? "#000" : HarmonicInk[(row.number - 1) % HarmonicInk.length]);

  // The curve of `row` into `g` at (x, top), `scale` window pixels to a CSS pixel.
  function drawCurve(g, row, x, top, scale) {
    const middle = top + heightOf(row) / 2 * scale;
    g.strokeStyle = "#999";
    g.lineWidth = 1;
    g.setLineDash([]);
    g.beginPath();
    g.moveTo(x, middle);
    g.lineTo(x + CurveWide * scale, middle);
    g.stroke();
    g.strokeStyle = row.silenced ? "#767676" : inkOf(row);
    g.lineWidth = highContrast() || !row.number ? 2 : 1;
    g.setLineDash(row.silenced ? [4, 3] : []);
    g.beginPath();
    row.curve.forEach((v, i) => (i ? g.lineTo : g.moveTo).call(g, x + CurveWide * scale * i / 200, middle - v * CurveUnit * scale));
    g.stroke();
  }

  function rowItem(row, r, scale) {
    const item = document.createElement("li");
    item.id = "deltone-" + r;
    item.setAttribute("role", "option");
    item.setAttribute("aria-selected", String(r === current));
    item.setAttribute("aria-label", row.spoken);
    item.classList.toggle("picked", row.number - 1 === picked);
    const number = document.createElement("b");
    number.textContent = row.number ? fill(trIn("numbers of harmonics", "{1}."), row.number) : tr("Sum");
    number.style.color = inkOf(row);
    const text = document.createElement("span");
    text.textContent = row.shown;
    const canvas = document.createElement("canvas");
    const ratio = devicePixelRatio || 1;
    canvas.style.width = CurveWide * scale + "px";
    canvas.style.height = heightOf(row) * scale + "px";
    canvas.width = Math.ceil(CurveWide * scale * ratio);
    canvas.height = Math.ceil(heightOf(row) * scale * ratio);
    const g = canvas.getContext("2d");
    g.scale(ratio, ratio);
    drawCurve(g, row, 0, 0, scale);
    item.append(number, canvas, text);
    item.addEventListener("click", () => choose(r));
    item.addEventListener("dblclick", () => mute(r));
    return item;
  }

  function update() {
    if (panel.hidden) {
      return;
    }
    const values = { ...page.values(), silenced };
    const found = core.harmonics(values);
    rows = [...found.rows, { number: 0, peak: 1, shown: found.sumText, spoken: found.sumSpoken, curve: found.sum }];
    current = Math.min(current, rows.length - 1);
    heard.textContent = found.listening;
    const scale = Math.min(page.scale(), (panel.clientWidth - 24) / CurveWide);
    list.replaceChildren(...rows.map((row, r) => rowItem(row, r, scale)));
    list.setAttribute("aria-activedescendant", "deltone-" + current);
    for (const mode in beats) {
      beats[mode].replaceChildren(...core.triadBeats(values, mode).map((pair) => {
        const item = document.createElement("li");
        item.textContent = pair.shown;
        item.setAttribute("aria-label", pair.spoken);
        return item;
      }));
    }
    partners.textContent = core.partnerBeats(values);
    partners.hidden = !partners.textContent;
    if (mixed && String([values.sine, values.cosine]) !== String([mixed.sine, mixed.cosine])) {
      mixed = null; // the sliders have moved since: the mix is theirs now
    }
    undo.disabled = !mixed;
  }

  function choose(r) {
    current = Math.max(0, Math.min(rows.length - 1, r));
    update();
    list.querySelector("#deltone-" + current)?.scrollIntoView({ block: "nearest" });
  }
  function listen(r, solo) {
    const number = rows[r]?.number;
    if (number) {
      silenced = core.listeningAfter(silenced, number - 1, solo);
      update();
      page.changed();
    }
  }
  const mute = (r) => listen(r, false);
  function hearAll() {
    if (silenced) {
      silenced = 0;
      update();
      page.changed();
    }
  }

  function mixPhases() {
    const values = page.values();
    beforeMix = { sine: values.sine, cosine: values.cosine };
    mixed = core.mixedPhases(values, Math.floor(Math.random() * 2 ** 32));
    page.applyWeights(mixed);
    update();
  }
  function undoMix() {
    if (mixed) {
      mixed = null;
      page.applyWeights(beforeMix);
      update();
    }
  }

  // Every row under the listening text, each curve with its number and numbers beside it.
  function savePicture() {
    const canvas = document.createElement("canvas");
    canvas.width = CurveWide + 340;
    canvas.height = rows.reduce((sum, row) => sum + heightOf(row), 28);
    const g = canvas.getContext("2d");
    g.fillStyle = "#fff";
    g.fillRect(0, 0, canvas.width, canvas.height);
    g.font = "13px 'Liberation Sans', Arial, sans-serif";
    g.textBaseline = "middle";
    g.fillStyle = "#000";
    g.fillText(heard.textContent, 8, 14);
    let top = 28;
    for (const row of rows) {
      drawCurve(g, row, 34, top, 1);
      g.fillStyle = inkOf(row);
      g.fillText(row.number ? fill(trIn("numbers of harmonics", "{1}."), row.number) : tr("Sum"), 4, top + heightOf(row) / 2);
      g.fillStyle = "#000";
      g.fillText(row.shown, CurveWide + 46, top + heightOf(row) / 2);
      top += heightOf(row);
    }
    const name = core.harmonicsPictureFileName(page.values());
    canvas.toBlob((blob) => download(name, blob, "image/png"), "image/png");
  }

  function close() {
    panel.hidden = true;
    hearAll();
    page.relayout();
    page.focusWindow();
  }

  list.addEventListener("keydown", (event) => {
    const moves = { ArrowDown: current + 1, ArrowUp: current - 1, Home: 0, End: rows.length - 1 };
    const key = event.key.toLowerCase();
    if (event.key in moves) {
      choose(moves[event.key]);
    } else if ((key === "m" || key === "s") && !event.altKey && !event.ctrlKey && !event.metaKey) {
      listen(current, key === "s");
    } else {
      return;
    }
    event.preventDefault();
  });
  panel.addEventListener("keydown", (event) => {
    if (event.key === "Escape") {
      event.stopPropagation();
      close();
    }
  });
  // The harmonic whose slider has the keyboard, or the pointer or a finger over it.
  let focused = -1, pointed = -1;
  const harmonicOf = (target) => Number((/^sc(\d+)[sc]$/.exec(target.id) || [])[1] ?? -1);
  const follow = () => {
    const now = pointed >= 0 ? pointed : focused;
    if (now !== picked) {
      picked = now;
      update();
    }
  };
  const root = byId("Form1");
  root.addEventListener("focusin", (event) => { focused = harmonicOf(event.target); follow(); });
  root.addEventListener("pointerover", (event) => { pointed = harmonicOf(event.target); follow(); });
  root.addEventListener("pointerleave", () => { pointed = -1; follow(); });
  const buttons = { btnStum: () => mute(current), btnSolo: () => listen(current, true), btnHoerAlle: hearAll,
    btnBlandFaserne: mixPhases, btnFortrydBlanding: undoMix, btnGemDeltoner: savePicture, btnLukDeltoner: close };
  for (const id in buttons) {
    byId(id).addEventListener("click", buttons[id]);
  }

  return {
    open() {
      panel.hidden = false;
      page.relayout();
      update();
      list.focus();
    },
    update,
    hearAll,
    silenced: () => silenced,
  };
}
