// The curve layer: a canvas over the window on which the core's curve pixels are set, one
// by one, exactly where the window sets them. It lies over the scaled window, outside its
// scaling, one canvas pixel to one device pixel. Each window pixel of the curve becomes a
// square of k by k device pixels (k: the window's pixels per device pixel, rounded up), at
// its position rounded down to a device pixel, so that every stroke has the same thickness
// at any scale; at a whole ratio that is exactly the window pixel, enlarged.
"use strict";

function makePlot(root, width, height) {
  const canvas = document.createElement("canvas");
  canvas.className = "plot";
  canvas.setAttribute("aria-hidden", "true");
  root.after(canvas);
  const context = canvas.getContext("2d");
  let ratio = 0; // device pixels per window pixel
  let side = 0;  // a curve pixel's square, in device pixels
  let shown = null; // the pixels on the layer now

  const at = (v) => Math.floor(v * ratio + 1e-6);

  function paint(pixels, draw) {
    for (let i = 0; i < pixels.length; i += 2) {
      draw(at(pixels[i]), at(pixels[i + 1]), side, side);
    }
  }

  function curveColour() {
    return getComputedStyle(root).color || "#000";
  }

  // Lays the layer over the window where it stands on the screen: `place` is its scale on
  // the page and its top left corner, in CSS pixels already on device pixels.
  function match(place) {
    const pixelRatio = window.devicePixelRatio || 1;
    const wanted = place.scale * pixelRatio;
    canvas.style.left = place.left + "px";
    canvas.style.top = place.top + "px";
    if (wanted === ratio && canvas.width > 0) {
      return;
    }
    ratio = wanted;
    side = Math.max(1, Math.ceil(ratio - 1e-6));
    canvas.width = Math.ceil(width * ratio - 1e-6);
    canvas.height = Math.ceil(height * ratio - 1e-6);
    canvas.style.width = canvas.width / pixelRatio + "px";
    canvas.style.height = canvas.height / pixelRatio + "px";
    if (shown) {
      context.fillStyle = curveColour();
      paint(shown, (x, y, w, h) => context.fillRect(x, y, w, h));
    }
  }

  match({ scale: 1, left: 0, top: 0 });
  return {
    // Wipes the curve shown and sets the pixels of the new one.
    show(pixels) {
      if (shown) {
        paint(shown, (x, y, w, h) => context.clearRect(x, y, w, h));
      }
      shown = pixels;
      context.fillStyle = curveColour();
      paint(pixels, (x, y, w, h) => context.fillRect(x, y, w, h));
    },
    rescale(place) { match(place); },
    canvas,
  };
}
