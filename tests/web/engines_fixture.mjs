// The page's other engines, driven as Chromium is: Firefox ESR through puppeteer over WebDriver
// BiDi, and WebKitGTK (Debian's webkit2gtk-driver, its MiniBrowser) over plain WebDriver, on a
// private X display. Both play into a private PulseAudio server with a null sink, so that
// their audio runs on a machine without a sound card. Each engine is one `tab`: open(url),
// run(function, ...args) in the page, press(selector), altL(), close().
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";
import { recordSounds } from "./page_fixture.mjs";

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(what, check, seconds = 20) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await pause(50)) {
    if (await check()) {
      return;
    }
  }
  throw new Error(`${what}: not within ${seconds} s`);
}

// A PulseAudio server of its own, with a null sink, in a fresh folder.
export async function privateSoundServer() {
  const home = mkdtempSync(join(tmpdir(), "stemning-test-pulse-"));
  const socket = join(home, "native");
  const daemon = spawn("pulseaudio", ["-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
    "--use-pid-file=no", "--realtime=no", "--high-priority=no", "--log-target=stderr", "--log-level=error",
    "--load=module-null-sink sink_name=null", `--load=module-native-protocol-unix auth-anonymous=1 socket=${socket}`],
  { env: { ...process.env, XDG_RUNTIME_DIR: home, HOME: home, PULSE_RUNTIME_PATH: join(home, "runtime"),
    PULSE_STATE_PATH: join(home, "state"), XDG_CONFIG_HOME: join(home, "config") }, stdio: "ignore" });
  await until("the private sound server", () => existsSync(socket), 10);
  return {
    env: { PULSE_SERVER: `unix:${socket}` },
    stop() {
      daemon.kill();
      rmSync(home, { recursive: true, force: true });
    },
  };
}

// A private X display, for an engine that draws its window even when nobody looks.
export async function privateDisplay() {
  for (let number = 90; number < 140; ++number) {
    if (existsSync(`/tmp/.X11-unix/X${number}`) || existsSync(`/tmp/.X${number}-lock`)) {
      continue;
    }
    const server = spawn("Xvfb", [`:${number}`, "-screen", "0", "1280x900x24", "-nolisten", "tcp"], { stdio: "ignore" });
    try {
      await until("the private display", () => existsSync(`/tmp/.X11-unix/X${number}`), 10);
    } catch {
      server.kill();
      continue;
    }
    return { env: { DISPLAY: `:${number}` }, stop: () => server.kill() };
  }
  throw new Error("no free X display number");
}

// Firefox ESR, headless, sound allowed without a gesture's wait.
export async function firefox(env) {
  const browser = await puppeteer.launch({ browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: true,
    env: { ...process.env, ...env }, extraPrefsFirefox: { "media.autoplay.default": 0, "media.autoplay.blocking_policy": 0,
      "intl.accept_languages": "da-DK, da" } });
  return {
    name: "Firefox ESR",
    async tab() {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(recordSounds);
      const errors = [];
      page.on("pageerror", (error) => errors.push(String(error)));
      page.on("console", (message) => {
        if (message.type() === "error") {
          errors.push(`console: ${message.text()}`);
        }
      });
      return {
        errors,
        // The window, once it has been built (the core and its language loaded).
        open: (url) => page.goto(url).then(() => page.waitForSelector("html[data-ready=true]", { timeout: 20000 })),
        visit: (url) => page.goto(url),
        reload: () => page.reload().then(() => page.waitForSelector("html[data-ready=true]", { timeout: 20000 })),
        run: (fn, ...args) => page.evaluate(fn, ...args),
        press: (selector) => page.click(selector),
        async altL() {
          await page.keyboard.down("Alt");
          await page.keyboard.press("KeyL");
          await page.keyboard.up("Alt");
        },
        close: () => page.close(),
      };
    },
    close: () => browser.close(),
  };
}

// One WebDriver command to the driver on `port`.
function command(port, method, path, body) {
  return new Promise((resolve, reject) => {
    const data = body === undefined ? undefined : JSON.stringify(body);
    const asked = request({ host: "127.0.0.1", port, method, path,
      headers: data ? { "Content-Type": "application/json", "Content-Length": Buffer.byteLength(data) } : {} }, (response) => {
      let text = "";
      response.on("data", (chunk) => { text += chunk; });
      response.on("end", () => {
        const answer = JSON.parse(text || "{}");
        if (answer.value?.error) {
          reject(new Error(`${path}: ${answer.value.error}: ${answer.value.message}`));
        } else {
          resolve(answer.value);
        }
      });
    });
    asked.on("error", reject);
    asked.end(data);
  });
}

async function freePort() {
  const { createServer } = await import("node:net");
  const probe = createServer();
  await new Promise((resolve) => probe.listen(0, "127.0.0.1", resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

// WebKitGTK's MiniBrowser through WebKitWebDriver. Plain WebDriver runs nothing before a page's
// scripts, so the sound recorder goes in once the page is loaded, before anything plays, and
// it cannot read the console: a tab's errors are the script errors from then on.
export async function webkit(env) {
  const port = await freePort();
  // A Danish reader's browser: WebKitGTK takes its languages from LANGUAGE, as GLib reads it.
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], { env: { ...process.env, LANGUAGE: "da", ...env },
    stdio: "ignore" });
  let session = null;
  await until("WebKitWebDriver", async () => {
    session = await command(port, "POST", "/session", { capabilities: { alwaysMatch: { "webkitgtk:browserOptions": {
      binary: "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser", args: ["--automation"] } } } }).catch(() => null);
    return session !== null;
  }, 30);
  const base = `/session/${session.sessionId}`;
  const run = (fn, ...args) => command(port, "POST", `${base}/execute/async`, {
    script: `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn.toString()})(...Array.from(arguments).slice(0, -1)))
        .then((value) => done({ value }), (error) => done({ error: String(error) }));`,
    args }).then((answer) => {
    if (answer?.error) {
      throw new Error(answer.error);
    }
    return answer?.value;
  });
  const loaded = async () => {
    await until("the page", () => run(() => document.documentElement.dataset.ready === "true"));
    await run(`function () {
      window.errors = [];
      addEventListener("error", (event) => window.errors.push(String(event.message)));
      addEventListener("unhandledrejection", (event) => window.errors.push(String(event.reason)));
      (${recordSounds.toString()})();
    }`);
  };
  const tab = {
    get errors() { return run(() => window.errors); },
    async open(url) {
      await command(port, "POST", `${base}/url`, { url });
      await loaded();
    },
    async reload() {
      await command(port, "POST", `${base}/refresh`, {});
      await loaded();
    },
    // Another page, such as the guide, which is not the window.
    visit: (url) => command(port, "POST", `${base}/url`, { url }),
    run,
    async press(selector) {
      const element = await command(port, "POST", `${base}/element`, { using: "css selector", value: selector });
      await command(port, "POST", `${base}/element/${Object.values(element)[0]}/click`, {});
    },
    async altL() {
      await command(port, "POST", `${base}/actions`, { actions: [{ type: "key", id: "keyboard", actions: [
        { type: "keyDown", value: "\uE00A" }, { type: "keyDown", value: "l" }, { type: "keyUp", value: "l" },
        { type: "keyUp", value: "\uE00A" }] }] });
    },
    close: async () => {},
  };
  return {
    name: "WebKitGTK",
    tab: async () => tab,
    async close() {
      await command(port, "DELETE", base).catch(() => {});
      driver.kill();
    },
  };
}
