// The curve layer: a canvas over the window on which the core's curve pixels are set, one
// by one, exactly where the window sets them. At a higher pixel ratio every pixel becomes a
// square of whole device pixels, so the curve stays sharp.
"use strict";

function makePlot(root, width, height) {
  const canvas = document.createElement("canvas");
  canvas.className = "plot";
  canvas.setAttribute("aria-hidden", "true");
  root.prepend(canvas);
  const context = canvas.getContext("2d");
  let scale = 0;
  let shown = null; // the pixels on the layer now

  function fill(pixels, colour) {
    context.fillStyle = colour;
    for (let i = 0; i < pixels.length; i += 2) {
      context.fillRect(pixels[i] * scale, pixels[i + 1] * scale, scale, scale);
    }
  }

  function match(ratio) {
    const wanted = Math.max(1, Math.round(ratio));
    if (wanted === scale && canvas.width === width * scale) {
      return;
    }
    scale = wanted;
    canvas.width = width * scale;
    canvas.height = height * scale;
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
    if (shown) {
      fill(shown, curveColour());
    }
  }

  function curveColour() {
    return getComputedStyle(root).color || "#000";
  }

  match(1);
  return {
    // Wipes the curve shown and sets the pixels of the new one.
    show(pixels) {
      if (shown) {
        for (let i = 0; i < shown.length; i += 2) {
          context.clearRect(shown[i] * scale, shown[i + 1] * scale, scale, scale);
        }
      }
      shown = pixels;
      fill(pixels, curveColour());
    },
    rescale(ratio) { match(ratio); },
    canvas,
  };
}
