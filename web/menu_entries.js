// The menu's entries on the page, and the message box its actions answer in.
"use strict";

// A message the window would show in a box, with an OK button that gives the keyboard back.
function makeMessage() {
  const dialog = document.getElementById("message");
  const text = document.getElementById("messageText");
  document.getElementById("messageOk").addEventListener("click", () => dialog.close());
  return (message) => {
    text.textContent = message;
    if (!dialog.open) {
      dialog.showModal();
    }
  };
}

// The menu's entries: what the window's menu holds that the page can do. Keys the browser
// keeps for itself (Ctrl+O, Ctrl+S) are Alt+O and Alt+S here.
function buildMenu(menu, { core, lessons, values, tell, design, lessonText, live, setLive, editNotes, analysis, harmonics }) {
  const keys = { o: () => lessons.choose(), s: () => lessons.save(), l: () => setLive(!live.on) };
  const shiftedKeys = { l: () => analysis.play(), d: () => harmonics.open() };
  addEventListener("keydown", (event) => {
    const run = event.altKey && !event.ctrlKey && !event.metaKey && (event.shiftKey ? shiftedKeys : keys)[event.key.toLowerCase()];
    if (run) {
      event.preventDefault();
      run();
    }
  });
  menu.addGroup([
    { id: "actAabn", text: tr("Åbn opsætning…"), key: "Alt+O", run: () => lessons.choose() },
    { id: "actTitelOgNote", text: tr("Titel og note…"), run: editNotes },
    { id: "actGem", text: tr("Gem opsætning…"), key: "Alt+S", run: () => lessons.save() },
    { id: "actOmLektionen", text: tr("Om lektionen"), run: () => {
      const { title, note } = lessonText();
      tell(title || note ? [title, note].filter((t) => t).join("\n\n") : tr("Ingen titel eller note til denne opsætning."));
    } },
    { id: "actDelLink", text: tr("Del som link"), run: () => shareLink(lessons.link(), tell) },
    { id: "actAnalyserOptagelse", text: tr("Analysér optagelse…"), run: () => analysis.choose() },
    { id: "actOptagTone", text: tr("Optag en tone…"), run: () => analysis.record() },
    { id: "actLytTilOptagelsen", text: tr("Lyt til optagelsen"), key: "Alt+Shift+L", run: () => analysis.play() },
  ]);
  menu.addGroup(lessons.examples(), tr("Eksempler"));
  const highContrast = () => {
    const on = document.documentElement.classList.toggle("high-contrast");
    document.getElementById("actHoejKontrast").setAttribute("aria-checked", String(on));
  };
  menu.addGroup([
    { id: "actVisDeltonerne", text: tr("Vis deltonerne"), key: "Alt+Shift+D", run: () => harmonics.open() },
    { id: "actVedvarende", text: tr("Lyt vedvarende til tonen"), key: "Alt+L", checked: false, run: () => setLive(!live.on) },
    { id: "actHoejKontrast", text: tr("Høj kontrast"), checked: matchMedia("(prefers-contrast: more)").matches, run: highContrast },
  ]);
  // The page keeps nothing: another language is the same setup's link in it (?lang=en).
  const speaking = textCore.languageInUse();
  menu.addGroup(StemningLanguages.map(([code, name]) => ({ id: "actSprog_" + code, text: name, lang: code, checked: code === speaking,
    run: () => {
      const address = new URL(lessons.link());
      address.searchParams.set("lang", code);
      location.assign(address.href);
    } })), tr("Sprog"));
  const sounds = [["actGemTone", tr("Gem tonen som WAV-fil…"), "TONE"], ["actGemRenTreklang", tr("Gem ren treklang som WAV-fil…"), "REN"],
    ["actGemTempereretTreklang", tr("Gem tempereret treklang som WAV-fil…"), "TEMP"]];
  menu.addGroup([
    ...sounds.map(([id, text, mode]) => ({ id, text, run: () =>
      download(core.soundFileName(values(), mode), core.soundImage(values(), mode), "audio/wav") })),
    { id: "actGemKurve", text: tr("Gem kurven som billede…"), run: async () =>
      download(core.pictureFileName(values()), await curvePicture(design.pictureArea, core.curve(values())), "image/png") },
  ]);
  menu.addGroup([{ id: "actVejledning", text: tr("Vejledning"), run: () => open(guideAddress(), "_blank", "noopener") }]);
}

// Copies the link to the clipboard where the browser allows it, and shows it either way.
function shareLink(address, tell) {
  const shown = () => tell(tr("Linket til denne opsætning:") + "\n" + address);
  if (navigator.clipboard && window.isSecureContext) {
    navigator.clipboard.writeText(address).then(() => tell(tr("Linket er kopieret:") + "\n" + address), shown);
  } else {
    shown();
  }
}

