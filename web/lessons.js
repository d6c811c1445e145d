// Lessons on the page: opened from a file or a file dropped on the page, saved as a download
// in the window's own format, the examples, and a link that holds the whole setup. The core
// reads and writes them; a bad file or link gets the window's Danish message.
"use strict";

const LinkKey = "opsaetning";

// Base64 in the URL's alphabet, so that the link needs no escaping.
function toLinkText(text) {
  const bytes = new TextEncoder().encode(text);
  let binary = "";
  bytes.forEach((b) => { binary += String.fromCharCode(b); });
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

function fromLinkText(text) {
  const binary = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

// A file name from the lesson's title, as the window suggests one.
function lessonFileName(title) {
  const name = (title || "").toLowerCase().replace(/[^\p{L}\p{N}]+/gu, "-").replace(/^-+|-+$/g, "");
  return (name || trIn("file name", "opsaetning")) + ".stemning";
}

function makeLessons(core, page) {
  function open(bytes, where, read = core.readLesson(bytes)) {
    if (!read.setup) {
      page.tell(fill(tr("Kunne ikke åbne %1: %2"), where, read.problem));
      return false;
    }
    page.apply(read.setup);
    return true;
  }

  async function openFile(file) {
    if (file.size > 1024 * 1024 + 1) {
      open(new Uint8Array(1024 * 1024 + 1), file.name); // refused as too large, unread
      return;
    }
    open(new Uint8Array(await file.arrayBuffer()), file.name);
  }

  const choose = makeFilePicker(".stemning,application/json", openFile);
  addEventListener("dragover", (event) => {
    if ([...event.dataTransfer.types].includes("Files")) {
      event.preventDefault();
      event.dataTransfer.dropEffect = "copy";
    }
  });
  addEventListener("drop", (event) => {
    const file = event.dataTransfer.files[0];
    if (file) {
      event.preventDefault();
      openFile(file);
    }
  });

  // The setup a link holds, if the page was opened from one.
  function openLinked() {
    const found = new URLSearchParams(location.hash.slice(1)).get(LinkKey);
    if (found === null) {
      return;
    }
    let bytes;
    try {
      bytes = fromLinkText(found);
    } catch {
      page.tell(tr("Kunne ikke åbne linket: linket er beskadiget (dets opsætning er ikke gyldig base64-tekst)"));
      return;
    }
    open(bytes, "linket", core.readLink(bytes));
  }

  return {
    choose,
    save() {
      const setup = page.setup();
      download(lessonFileName(setup.title), core.writeLesson(setup), "application/json");
    },
    examples() {
      return StemningExamples.map((example) => {
        const read = core.readLesson(example.text);
        const title = read.setup && read.setup.title ? read.setup.title : example.file.replace(/\.stemning$/, "");
        return { text: title, lang: "da", run: () => open(example.text, example.file) };
      });
    },
    // An address of this page that opens the current setup; the setup rides in the part
    // after #, which a browser never sends to the server.
    link() {
      const address = new URL(location.href);
      address.hash = LinkKey + "=" + toLinkText(core.writeLesson(page.setup()));
      return address.href;
    },
    openLinked,
  };
}
