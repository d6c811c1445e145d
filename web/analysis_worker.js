// The core's analysis of a recording on a thread of the page's own, so that the page keeps
// answering while it works: the same core, of the version the page was loaded with (its
// address's ?v=), answering one task at a time.
"use strict";

importScripts("stemning-core.js" + self.location.search, "analysis_runner.js" + self.location.search);
const ready = StemningCore();

self.onmessage = async ({ data }) => {
  const core = await ready;
  self.postMessage({ id: data.id, found: analyseTask(core, data) });
};
