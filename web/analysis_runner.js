// Runs the core's analysis of a recording, on a worker where the page can start one, so that
// the page keeps answering while it works and the student can cancel it; opened from the file
// system, where a browser starts no worker, on the page's own thread. The worker runs this same
// file, with the core of the version the page was loaded with (its address's ?v=).
"use strict";

if (typeof WorkerGlobalScope !== "undefined" && self instanceof WorkerGlobalScope) {
  importScripts("core_loader.js" + self.location.search);
  importScripts(coreScript(self.location.search));
  const ready = StemningCore(coreOptions(self.location.search));
  self.onmessage = async ({ data }) => {
    const core = await ready;
    self.postMessage({ id: data.id, found: analyseTask(core, data) });
  };
}

// One task of the analysis, by the core: a WAVE file's bytes, samples the browser decoded, or
// a stretch of a recording the page kept. The worker runs the same function.
function analyseTask(core, task) {
  switch (task.kind) {
    case "wave": return core.analyseWave(task.bytes, task.name);
    case "samples": return core.analyseRecording(task.mono, task.rate, task.name);
    default: return core.analyseRecordingStretch(task.samples, task.rate, task.startSeconds, task.from, task.to, task.name);
  }
}

function makeAnalysisRunner(core) {
  let worker = null; // null: not started yet; false: none can be started here
  let pending = null; // {id, task, resolve}
  let next = 1;

  function onThisThread(task) {
    return analyseTask(core, task);
  }

  function started() {
    if (worker === null) {
      worker = false;
      if (typeof Worker === "function" && location.protocol.startsWith("http")) {
        try {
          const thread = new Worker(`analysis_runner.js?v=${SiteVersion}`);
          worker = thread;
          thread.onmessage = ({ data }) => {
            if (pending?.id === data.id) {
              const { resolve } = pending;
              pending = null;
              resolve(data.found);
            }
          };
          // A worker that cannot load: this task, and those after it, on the page's thread.
          thread.onerror = () => {
            if (thread !== worker) {
              return; // one cancelled, ending as it is stopped
            }
            worker = false;
            if (pending) {
              const { task, resolve } = pending;
              pending = null;
              resolve(onThisThread(task));
            }
          };
        } catch (error) {
          worker = false;
        }
      }
    }
    return worker;
  }

  // The analysis of `task`: what the core found, or {cancelled: true}.
  function run(task) {
    const thread = started();
    if (!thread) {
      return Promise.resolve(onThisThread(task));
    }
    return new Promise((resolve) => {
      pending = { id: next, task, resolve };
      thread.postMessage({ ...task, id: next++ });
    });
  }

  // Stops the analysis under way: its worker goes, and the next task starts a new one.
  function cancel() {
    if (pending && worker) {
      worker.onmessage = worker.onerror = null;
      worker.terminate();
      worker = null;
      const { resolve } = pending;
      pending = null;
      resolve({ cancelled: true });
    }
  }

  return { run, cancel, busy: () => pending !== null };
}
