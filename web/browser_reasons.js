// What the browser reports when it refuses the sound input or cannot decode a recording, in
// the page's language: from the DOMException's name, not the browser's own message.
"use strict";

const BrowserReasons = {
  NotFoundError: N_("der er ingen mikrofon eller anden lydindgang"),
  NotAllowedError: N_("siden har ikke fået lov til at bruge mikrofonen (det kan tillades i browserens indstillinger for siden)"),
  NotReadableError: N_("lydindgangen kan ikke bruges; måske bruger et andet program den"),
  OverconstrainedError: N_("lydindgangen kan ikke optage, som siden beder om"),
  SecurityError: N_("browseren tillader ikke optagelse på denne side"),
  AbortError: N_("optagelsen blev afbrudt"),
  EncodingError: N_("browseren kan ikke afkode lyden i filen"),
  NotSupportedError: N_("browseren kan ikke afkode lyden i filen"),
};

function browserReason(error) {
  return tr(BrowserReasons[error?.name] || "browseren meldte en fejl, som siden ikke kender");
}

// Whether the browser offers the sound input here at all: only over https or on this computer.
function soundInputReason() {
  return navigator.mediaDevices?.getUserMedia ? null
    : tr("browseren giver kun adgang til lydindgangen over https eller fra denne computer");
}
