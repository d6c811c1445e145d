// Touch areas for fingers. Where the device has a coarse pointer, every control of the window
// answers a touch in at least 24 by 24 CSS pixels at the window's scale: an invisible area
// around it (its ::before) grows into the free space beside it, at most half way to the next
// control, so no control takes a neighbour's touches, and no designed pixel moves. A slider
// is three parts: its two arrows, which grow away from the track, and the track between them.
"use strict";

const TouchSide = 24;

// Every part a finger can touch: its box in window pixels, the element whose ::before widens
// it, and that element's box (which the ::before is placed in).
function touchParts(root, scale) {
  const origin = root.getBoundingClientRect();
  const box = (element) => {
    const r = element.getBoundingClientRect();
    return { left: (r.left - origin.left) / scale, top: (r.top - origin.top) / scale,
      right: (r.right - origin.left) / scale, bottom: (r.bottom - origin.top) / scale };
  };
  // The padding box, where an absolutely placed ::before has its origin.
  const inner = (element) => {
    const b = box(element);
    return { ...b, left: b.left + element.clientLeft, top: b.top + element.clientTop };
  };
  const parts = [];
  for (const button of root.querySelectorAll("button")) {
    if (button.offsetWidth > 0) {
      parts.push({ rect: box(button), host: button, frame: inner(button) });
    }
  }
  for (const wrap of root.querySelectorAll(".checkbox")) {
    parts.push({ rect: box(wrap), host: wrap.querySelector("label"), frame: inner(wrap) });
  }
  for (const slider of root.querySelectorAll(".slider")) {
    const [lower, raise] = slider.querySelectorAll(".arrow");
    const whole = box(slider);
    const vertical = slider.getAttribute("aria-orientation") === "vertical";
    const track = vertical ? { ...whole, top: box(lower).bottom, bottom: box(raise).top }
      : { ...whole, left: box(lower).right, right: box(raise).left };
    parts.push({ rect: track, host: slider, frame: inner(slider) });
    for (const arrow of [lower, raise]) {
      parts.push({ rect: box(arrow), host: arrow, frame: inner(arrow) });
    }
  }
  return parts;
}

// How far each side of `part` may grow: half way to the nearest part across from it, or to
// the window's edge.
function freeSpace(part, parts, width, height) {
  const r = part.rect;
  const free = { left: r.left, right: width - r.right, top: r.top, bottom: height - r.bottom };
  for (const other of parts) {
    const o = other.rect;
    if (other === part) {
      continue;
    }
    const besideVertically = o.top < r.bottom && o.bottom > r.top;
    const besideHorizontally = o.left < r.right && o.right > r.left;
    if (besideVertically && o.right <= r.left) free.left = Math.min(free.left, (r.left - o.right) / 2);
    if (besideVertically && o.left >= r.right) free.right = Math.min(free.right, (o.left - r.right) / 2);
    if (besideHorizontally && o.bottom <= r.top) free.top = Math.min(free.top, (r.top - o.bottom) / 2);
    if (besideHorizontally && o.top >= r.bottom) free.bottom = Math.min(free.bottom, (o.top - r.bottom) / 2);
  }
  return free;
}

// The growth of one axis: what is missing, shared by its two sides, a side that has less room
// leaving the rest to the other.
function growth(missing, before, after) {
  const first = Math.min(before, Math.max(missing / 2, missing - after));
  return [Math.max(0, first), Math.max(0, Math.min(after, missing - first))];
}

function growTouchAreas(root, design, scale) {
  const need = TouchSide / scale;
  const parts = touchParts(root, scale);
  for (const part of parts) {
    const r = part.rect;
    const free = freeSpace(part, parts, design.width, design.height);
    const [left, right] = growth(Math.max(0, need - (r.right - r.left)), free.left, free.right);
    const [top, bottom] = growth(Math.max(0, need - (r.bottom - r.top)), free.top, free.bottom);
    const style = part.host.style;
    style.setProperty("--touch-x", `${r.left - left - part.frame.left}px`);
    style.setProperty("--touch-y", `${r.top - top - part.frame.top}px`);
    style.setProperty("--touch-w", `${r.right - r.left + left + right}px`);
    style.setProperty("--touch-h", `${r.bottom - r.top + top + bottom}px`);
    part.host.classList.add("touch");
  }
}
