// The window's sliders as page elements: a track with a thumb that follows the arrow keys,
// Page Up and Page Down, Home and End, and the mouse, touch and pen. A harmonic slider shows
// its value negated, so that its top is 100, as the window's readouts do.
"use strict";

// The parts' sizes, as the window's scroll bars draw them.
const ArrowLength = 14;
const ThumbLength = 27;

function makeSlider(element, options) {
  const vertical = options.vertical;
  const state = { position: options.position };
  const thumb = document.createElement("div");
  thumb.className = "thumb";
  const lower = document.createElement("div");
  const raise = document.createElement("div");
  lower.className = "arrow " + (vertical ? "up" : "left");
  raise.className = "arrow " + (vertical ? "down" : "right");
  for (const arrow of [lower, raise]) {
    arrow.setAttribute("aria-hidden", "true");
  }
  element.append(lower, thumb, raise);
  element.classList.add("slider");
  element.tabIndex = 0;
  element.setAttribute("role", "slider");
  element.setAttribute("aria-orientation", vertical ? "vertical" : "horizontal");

  const shown = (position) => (options.negated ? -position : position);
  const shownMinimum = options.negated ? -options.maximum : options.minimum;
  const shownMaximum = options.negated ? -options.minimum : options.maximum;
  element.setAttribute("aria-valuemin", String(shownMinimum));
  element.setAttribute("aria-valuemax", String(shownMaximum));

  const length = vertical ? options.box.height : options.box.width;
  const span = length - 2 * ArrowLength - ThumbLength;
  for (const [arrow, at] of [[lower, 0], [raise, length - ArrowLength]]) {
    Object.assign(arrow.style, vertical ? { top: at + "px", height: ArrowLength + "px" } : { left: at + "px", width: ArrowLength + "px" });
  }
  function place() {
    const share = (state.position - options.minimum) / (options.maximum - options.minimum);
    const offset = ArrowLength + Math.round(share * span);
    if (vertical) {
      Object.assign(thumb.style, { top: offset + "px", height: ThumbLength + "px" });
    } else {
      Object.assign(thumb.style, { left: offset + "px", width: ThumbLength + "px" });
    }
    element.setAttribute("aria-valuenow", String(shown(state.position)));
    const text = options.valueText ? options.valueText(shown(state.position)) : "";
    if (text) {
      element.setAttribute("aria-valuetext", text);
    }
  }

  // Sets the position; `how` says what moved it ("keyboard", "pointer" or "program").
  function set(position, how) {
    const clamped = Math.max(options.minimum, Math.min(options.maximum, Math.round(position)));
    if (clamped === state.position) {
      return;
    }
    state.position = clamped;
    place();
    options.changed(how);
  }

  element.addEventListener("keydown", (event) => {
    // As in the window: a vertical thumb goes down with Down and Page Down (its position
    // rises, so its weight falls); a horizontal one rises with Right, Up and Page Up.
    const steps = vertical
      ? { ArrowDown: 1, PageDown: 1, ArrowUp: -1, PageUp: -1 }
      : { ArrowRight: 1, ArrowUp: 1, PageUp: 1, ArrowLeft: -1, ArrowDown: -1, PageDown: -1 };
    if (event.key in steps) {
      set(state.position + steps[event.key], "keyboard");
    } else if (event.key === "Home") {
      set(options.minimum, "keyboard");
    } else if (event.key === "End") {
      set(options.maximum, "keyboard");
    } else if ((event.key === " " || event.key === "Enter") && options.activated) {
      options.activated();
    } else if (options.typing && !event.ctrlKey && !event.altKey && !event.metaKey
        && (/^[0-9]$/.test(event.key) || (event.key === "-" && shownMinimum < 0))) {
      options.typing(event.key); // an exact value: the field opens with what was typed
    } else {
      return;
    }
    event.preventDefault();
  });

  // The position whose thumb is centred under the pointer (the window may be scaled).
  function positionAt(event) {
    const rect = element.getBoundingClientRect();
    const scale = (vertical ? rect.height : rect.width) / length;
    const along = (vertical ? event.clientY - rect.top : event.clientX - rect.left) / scale;
    const share = (along - ArrowLength - ThumbLength / 2) / span;
    return options.minimum + share * (options.maximum - options.minimum);
  }
  element.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    element.focus({ preventScroll: true });
    if (event.target === lower || event.target === raise) {
      set(state.position + (event.target === lower ? -1 : 1), "pointer");
      return;
    }
    element.setPointerCapture(event.pointerId);
    set(positionAt(event), "pointer");
  });
  element.addEventListener("pointermove", (event) => {
    if (element.hasPointerCapture(event.pointerId)) {
      set(positionAt(event), "pointer");
    }
  });

  place();
  return {
    get position() { return state.position; },
    get shownValue() { return shown(state.position); },
    shownMinimum,
    shownMaximum,
    spokenValueOf: (value) => (options.valueText ? options.valueText(value) : String(value)),
    setShownValue(value, how = "program") { set(options.negated ? -value : value, how); },
    setPosition(position, how = "program") { set(position, how); },
  };
}
