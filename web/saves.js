// Files: what the window saves to a file, the page hands to the browser as a download, made
// by the core, byte for byte the same; and the chooser of a file to open.
"use strict";

function download(name, bytes, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  link.hidden = true;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// A hidden file chooser for `accept`: the function returned opens it, and `taken` gets the
// file the user chose.
function makeFilePicker(accept, taken) {
  const picker = document.createElement("input");
  picker.type = "file";
  picker.accept = accept;
  picker.hidden = true;
  document.body.appendChild(picker);
  picker.addEventListener("change", () => {
    const file = picker.files[0];
    picker.value = "";
    if (file) {
      taken(file);
    }
  });
  return () => picker.click();
}

// The curve's picture: the plot's area of the window, its grey with the curve in black.
function curvePicture(area, pixels) {
  const canvas = document.createElement("canvas");
  canvas.width = area.width;
  canvas.height = area.height;
  const context = canvas.getContext("2d");
  context.fillStyle = "#b4b4b4";
  context.fillRect(0, 0, area.width, area.height);
  context.fillStyle = "#000";
  for (let i = 0; i < pixels.length; i += 2) {
    context.fillRect(pixels[i] - area.left, pixels[i + 1] - area.top, 1, 1);
  }
  return new Promise((resolve) => canvas.toBlob(resolve, "image/png"));
}
