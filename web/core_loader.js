// Which core the page loads, and loading it at once, before the page's other scripts run: where
// the page is served, the script beside its .wasm; from the file system, where a browser
// fetches no file, the one script with the WebAssembly inside. Both make the same core. The
// analysis worker takes its core the same way.
"use strict";

const CoreServed = location.protocol.startsWith("http");

// `where` is a search (?v=…) that names the version the files must be of, or "".
function coreScript(where) {
  return (CoreServed ? "stemning-core-served.js" : "stemning-core.js") + where;
}
function coreOptions(where) {
  return CoreServed ? { locateFile: (file) => file + where } : {};
}

// The page's, by their plain names, as the service worker keeps them, so that what this load
// fetched is what it caches and nothing comes twice.
const coreLoaded = typeof document === "undefined" ? null : new Promise((resolve, reject) => {
  const script = document.createElement("script");
  script.src = coreScript("");
  script.onload = () => resolve(StemningCore(coreOptions("")));
  script.onerror = () => reject(new Error(`${script.src} could not be loaded`));
  document.head.append(script);
});
