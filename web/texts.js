// The page's texts in its reader's language. Every text is a key of the program's catalogue
// (its Danish); the catalogue of another language is a script beside the page, loaded only for
// a reader who gets that language: the one the address asks for (?lang=en), else the first of
// the browser's languages the page has, else Danish.
"use strict";

let textCore = null; // the core, once it speaks a language; until then every text is Danish

function tr(danish) { return textCore ? textCore.text(danish) : danish; }
function trIn(context, danish) { return textCore ? textCore.textIn(context, danish) : danish; }
// Marks a text for the catalogue where it only stands in a table; tr() translates it where used.
function N_(danish) { return danish; }
// `pattern` with {1}, {2} … (or Qt's %1, %2 …) replaced by the values.
function fill(pattern, ...values) {
  return pattern.replace(/[{%]([1-9])\}?/g, (all, n) => (n <= values.length ? String(values[n - 1]) : all));
}
// The locale numbers are written in: the language's own (the test catalogue writes English).
function numberLocale() {
  const code = textCore ? textCore.languageInUse() : "da";
  return code === "qps" ? "en" : code;
}

// The catalogue scripts call this as they load.
const loadedCatalogues = {};
function StemningCatalogueLoaded(code, hex) {
  loadedCatalogues[code] = Uint8Array.from(hex.match(/../g) || [], (pair) => parseInt(pair, 16));
}

function chosenLanguage(core) {
  const offered = StemningLanguages.map(([code]) => code);
  const asked = new URLSearchParams(location.search).get("lang");
  if (asked && (offered.includes(asked) || asked === "qps")) {
    return asked;
  }
  return core.languageFromBrowser([...(navigator.languages || [navigator.language || ""])], offered);
}

// Loads `code`'s catalogue into the core; Danish, or a catalogue that cannot be loaded, leaves
// the page in Danish.
function speakLanguage(core, code) {
  textCore = core;
  if (code === "da") {
    return Promise.resolve();
  }
  return new Promise((resolve) => {
    const script = document.createElement("script");
    script.src = `catalogues/${code}.js?v=${SiteVersion}`;
    script.onload = () => {
      if (loadedCatalogues[code]) {
        core.useCatalogue(code, loadedCatalogues[code]);
      }
      resolve();
    };
    script.onerror = () => resolve();
    document.head.append(script);
  });
}

// The guide in the language in use: guide/<code>/ for each language the page offers, guide/
// itself for Danish (and for the test catalogue, which has none).
function guideAddress() {
  const code = textCore ? textCore.languageInUse() : "da";
  const offered = StemningLanguages.some(([own]) => own === code);
  return code !== "da" && offered ? `guide/${code}/index.html` : "guide/index.html";
}

// The page's own HTML in the language in use: each text and label the catalogue has.
const TranslatedAttributes = ["aria-label", "aria-description", "title", "alt", "placeholder"];
function translateDocument() {
  document.documentElement.lang = numberLocale();
  document.title = tr(document.title);
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = node.nodeValue.trim();
    if (text && node.parentElement?.tagName !== "SCRIPT") {
      node.nodeValue = node.nodeValue.replace(text, tr(text));
    }
  }
  for (const element of document.body.querySelectorAll("*")) {
    for (const name of TranslatedAttributes) {
      if (element.hasAttribute(name)) {
        element.setAttribute(name, tr(element.getAttribute(name)));
      }
    }
  }
}
