// What the browser reports when it refuses the sound input or cannot decode a recording, in
// the page's own Danish: the DOMException's name, not the browser's English message.
"use strict";

const BrowserReasons = {
  NotFoundError: "der er ingen mikrofon eller anden lydindgang",
  NotAllowedError: "siden har ikke fået lov til at bruge mikrofonen (det kan tillades i browserens indstillinger for siden)",
  NotReadableError: "lydindgangen kan ikke bruges; måske bruger et andet program den",
  OverconstrainedError: "lydindgangen kan ikke optage, som siden beder om",
  SecurityError: "browseren tillader ikke optagelse på denne side",
  AbortError: "optagelsen blev afbrudt",
  EncodingError: "browseren kan ikke afkode lyden i filen",
  NotSupportedError: "browseren kan ikke afkode lyden i filen",
};

function danishReason(error) {
  return BrowserReasons[error?.name] || "browseren meldte en fejl, som siden ikke kender";
}

// Whether the browser offers the sound input here at all: only over https or on this computer.
function soundInputReason() {
  return navigator.mediaDevices?.getUserMedia ? null
    : "browseren giver kun adgang til lydindgangen over https eller fra denne computer";
}
