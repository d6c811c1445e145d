// An exact value typed on a focused slider, as in the window: the first digit (or a minus
// sign, where the slider goes below 0) opens a small field beside the slider with it; Enter
// sets the slider to the value, read by the core's rule, and gives the keyboard back to it;
// Escape, or leaving the field, leaves the slider as it was. A value beyond the slider's range
// is set to the range's end, and a screen reader is told so.
"use strict";

const TypedFieldWidth = 64;
const TypedFieldHeight = 21;

function makeTypedValueField(root, design, core, announce) {
  const field = document.createElement("input");
  field.type = "text";
  field.id = "typedValue";
  field.className = "typed-value";
  field.hidden = true;
  field.setAttribute("aria-description", tr("Enter sætter værdien, Escape fortryder"));
  root.append(field);
  let open = null; // the slider the field is open for

  function close(giveBack) {
    if (!open) {
      return;
    }
    const was = open;
    open = null;
    field.hidden = true;
    field.value = "";
    if (giveBack) {
      was.element.focus();
    }
  }

  function apply() {
    const { slider, unitsPerStep } = open;
    const value = core.readTypedValue(field.value, unitsPerStep, slider.shownMinimum, slider.shownMaximum);
    if (!value.isNumber) {
      announce("Ikke et tal: " + field.value);
      return;
    }
    // The value first, then the keyboard back: the slider is heard once, with its new value.
    slider.setShownValue(value.shown, "keyboard");
    close(true);
    if (value.clamped !== 0) {
      announce(fill(value.clamped < 0 ? tr("Mindst %1") : tr("Højst %1"), slider.spokenValueOf(value.shown)));
    }
  }

  field.addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      apply();
    } else if (event.key === "Escape") {
      close(true);
    } else {
      return;
    }
    event.preventDefault();
    event.stopPropagation(); // the key is the field's, not the window's
  });
  field.addEventListener("blur", () => close(false));

  // Right of the slider, over its readout: level with a horizontal slider, at the top of a
  // vertical one; within the window.
  function placeBy(element, vertical) {
    let left = element.offsetLeft + element.offsetWidth + 4;
    let top = element.offsetTop + (vertical ? 0 : (element.offsetHeight - TypedFieldHeight) / 2);
    left = Math.max(0, Math.min(left, design.width - TypedFieldWidth));
    top = Math.max(0, Math.min(top, design.height - TypedFieldHeight));
    Object.assign(field.style, { left: left + "px", top: top + "px", width: TypedFieldWidth + "px",
      height: TypedFieldHeight + "px" });
  }

  return {
    open(element, slider, typed, unitsPerStep) {
      close(false);
      open = { element, slider, unitsPerStep };
      const labelled = document.getElementById(element.getAttribute("aria-labelledby") || "");
      const name = element.getAttribute("aria-label") || (labelled ? labelled.textContent : "");
      field.setAttribute("aria-label", name + tr(", ny værdi"));
      placeBy(element, element.getAttribute("aria-orientation") === "vertical");
      field.hidden = false;
      // The focus first, then the text, so that a screen reader says the field.
      field.focus();
      field.value = typed;
    },
  };
}
