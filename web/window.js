// Builds the designed window from the core's table of it: every control at its place, with
// its name as its id, its text and its hint, in the window's Tab order.
"use strict";

function px(value) { return value + "px"; }

function placeAt(element, box, sized) {
  element.style.left = px(box.left);
  element.style.top = px(box.top);
  if (sized) {
    element.style.width = px(box.width);
    element.style.height = px(box.height);
  }
}

function makeLabel(name, left, top, text, grey) {
  const label = document.createElement("span");
  label.id = name;
  label.className = grey ? "label grey" : "label";
  label.textContent = text;
  placeAt(label, { left, top }, false);
  return label;
}

// The element of one control of the table; sliders get their behaviour later.
function makeControl(entry, design) {
  switch (entry.kind) {
  case "label":
    return makeLabel(entry.name, entry.box.left, entry.box.top, entry.text, entry.grey);
  case "slider": {
    const slider = document.createElement("div");
    slider.id = entry.name;
    placeAt(slider, entry.box, true);
    return slider;
  }
  case "checkbox": {
    const wrap = document.createElement("span");
    wrap.className = "checkbox";
    const box = document.createElement("input");
    box.type = "checkbox";
    box.id = entry.name;
    box.title = design.hint; // it shows the window's own hint
    const caption = document.createElement("label");
    caption.htmlFor = entry.name;
    caption.textContent = entry.text;
    caption.title = design.hint;
    box.setAttribute("aria-label", tr("Vibrato")); // the caption without its quote marks
    wrap.append(box, caption);
    placeAt(wrap, entry.box, true);
    return wrap;
  }
  case "edit": {
    const field = document.createElement("input");
    field.type = "text";
    field.id = entry.name;
    field.value = entry.text;
    field.setAttribute("aria-label", tr("Vibrato, antal Hz"));
    placeAt(field, entry.box, true);
    return field;
  }
  case "button": {
    const button = document.createElement("button");
    button.type = "button";
    button.id = entry.name;
    button.textContent = entry.text;
    if (entry.hint) {
      button.title = entry.hint;
    }
    placeAt(button, entry.box, true);
    return button;
  }
  case "frame": {
    const frame = document.createElement("div");
    frame.id = entry.name;
    frame.className = "frame";
    frame.setAttribute("role", "group");
    const caption = document.createElement("span");
    caption.className = "caption";
    caption.textContent = entry.text;
    caption.id = entry.name + "-caption";
    frame.setAttribute("aria-labelledby", caption.id);
    frame.appendChild(caption);
    placeAt(frame, entry.box, true);
    return frame;
  }
  case "bar": {
    const bar = document.createElement("div");
    bar.id = entry.name;
    bar.className = "bar";
    placeAt(bar, entry.box, true);
    return bar;
  }
  default: { // the hidden panel
    const panel = document.createElement("div");
    panel.id = entry.name;
    panel.textContent = entry.text;
    placeAt(panel, entry.box, true);
    return panel;
  }
  }
}

// The harmonic grid: for each harmonic a sine and a cosine slider, their readouts, the
// amplitude in bold and the harmonic's grey number.
function makeHarmonicGrid(design, core) {
  const rows = design.rows;
  const elements = [];
  design.columns.forEach((column, k) => {
    for (const [part, top] of [["s", rows.sineSliderTop], ["c", rows.cosineSliderTop]]) {
      const slider = document.createElement("div");
      slider.id = "sc" + k + part;
      slider.dataset.harmonic = String(k);
      placeAt(slider, { left: column.sliderLeft, top, width: column.sliderWidth, height: rows.sliderHeight }, true);
      slider.setAttribute("aria-label", core.harmonicSliderName(k, part === "s"));
      elements.push(slider);
    }
    const start = k === 0 ? "100" : "0";
    elements.push(makeLabel(column.sineValueName, column.sineValueLeft, rows.sineValueTop, start, false));
    elements.push(makeLabel(column.cosineValueName, column.cosineValueLeft, rows.cosineValueTop, "0", false));
    const amplitude = makeLabel("lb" + k, column.amplitudeLeft, rows.amplitudeTop, start, false);
    amplitude.classList.add("amplitude");
    elements.push(amplitude);
    if (column.numberName) {
      elements.push(makeLabel(column.numberName, column.numberLeft, rows.numberTop, column.numberText, true));
    }
  });
  return elements;
}

// Puts every control of the core's design into `root`: frames first (beneath), then the
// controls in the window's Tab order, then the rest.
function buildWindow(design, core, root) {
  root.style.width = px(design.width);
  root.style.height = px(design.height);
  root.setAttribute("aria-label", design.caption.trim().replace(/\s+/g, " "));
  const byName = new Map();
  const all = [];
  for (const entry of design.controls) {
    const element = makeControl(entry, design);
    const target = element.id ? element : element.querySelector("[id]");
    byName.set(entry.name, { element, entry });
    if (!entry.visible) {
      element.classList.add("hidden");
    }
    if (!entry.enabled) {
      (target.tagName === "INPUT" || target.tagName === "BUTTON" ? target : element).disabled = true;
    }
    all.push(element);
  }
  const grid = makeHarmonicGrid(design, core);
  for (const element of grid) {
    byName.set(element.id, { element, entry: null });
  }
  const frames = all.filter((e) => e.classList.contains("frame"));
  for (const [name, item] of byName) {
    if (item.entry && item.entry.frame) {
      byName.get(item.entry.frame).element.appendChild(item.element);
    }
  }
  root.append(...frames);
  const placed = new Set(frames);
  for (const name of design.tabOrder) {
    const item = byName.get(name);
    const element = item.element.id === name ? item.element : item.element.closest(".checkbox") || item.element;
    if (!placed.has(element)) {
      root.appendChild(element);
      placed.add(element);
    }
  }
  for (const element of [...all, ...grid]) {
    if (!placed.has(element) && !element.classList.contains("bar")) {
      root.appendChild(element);
      placed.add(element);
    }
  }
  return (name) => document.getElementById(name);
}
