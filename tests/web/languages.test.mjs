// The page in its reader's language, in Chromium: English for a browser that asks for it or a
// link that carries ?lang=en, Danish (the designed texts, typos too) otherwise; the test
// catalogue leaves no text of the page unmarked; and "Sprog" gives the same setup in another
// language through its link.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser, openPage, pressAltShift, serveSite } from "./page_fixture.mjs";

const shared = {};
before(async () => {
  shared.served = await serveSite();
  shared.danish = await launchBrowser();
  shared.english = await launchBrowser(["--accept-lang=en-GB,en"]);
  shared.german = await launchBrowser(["--accept-lang=de-DE,fr"]);
});
after(async () => {
  for (const browser of [shared.danish, shared.english, shared.german]) {
    await browser?.close();
  }
  shared.served?.server.close();
});

const captions = (page) => page.evaluate(() => ({
  lang: document.documentElement.lang,
  title: document.title,
  play: document.getElementById("btnSpilTone").textContent,
  tempered: document.getElementById("btnSpilTempereretTreklang").textContent,
  temperedHint: document.getElementById("btnSpilTempereretTreklang").title,
  frame: document.querySelector("#GroupBox3 .caption, #GroupBox3")?.textContent.trim(),
  menu: document.getElementById("menuButton").textContent,
  slider: document.getElementById("sc3s").getAttribute("aria-label"),
}));

describe("the page's language", () => {
  test("a browser that asks for English gets English, every other one the designed Danish", async () => {
    const english = await openPage(shared.english, shared.served.url);
    assert.deepEqual(await captions(english), {
      lang: "en", title: "Just and Tempered Tuning", play: "Play the tone alone", tempered: "Equal-tempered triad",
      temperedHint: "Here you hear a triad with an EQUAL-TEMPERED fifth and an EQUAL-TEMPERED major third.",
      frame: "Preset sounds", menu: "Menu", slider: "Overtone 3, sine",
    });
    for (const browser of [shared.danish, shared.german]) {
      const danish = await openPage(browser, shared.served.url);
      assert.deepEqual(await captions(danish), {
        lang: "da", title: "Ren og tempereret stemning", play: "Lyt til tonen alene", tempered: "Tempereret treklang",
        temperedHint: "Her hører du en treklang med en TEMERERET kvint og en TEMPERERET stor terts.",
        frame: "Forudindstillede lyde", menu: "Menu", slider: "3. overtone, sinus",
      });
      await danish.close();
    }
    await english.close();
  });

  test("every English caption fits its control at the designed size, in high contrast too", async () => {
    const page = await openPage(shared.english, shared.served.url);
    const clipped = () => page.evaluate(() => [...document.querySelectorAll("#Form1 button, #Form1 label, #Form1 .caption, #Form1 .label")]
      .filter((e) => e.getClientRects().length > 0 && (e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1))
      .map((e) => `${e.id || e.className}: ${e.textContent} (${e.scrollWidth} > ${e.clientWidth})`));
    assert.equal(await page.$eval("#btnSpilTempereretTreklang", (b) => b.textContent), "Equal-tempered triad");
    assert.deepEqual(await clipped(), []);
    await page.evaluate(() => document.documentElement.classList.add("high-contrast"));
    assert.deepEqual(await clipped(), [], "in high contrast");
    await page.close();
  });

  test("the link's ?lang= wins over the browser's languages", async () => {
    const english = await openPage(shared.danish, `${shared.served.url}?lang=en`);
    assert.equal((await captions(english)).play, "Play the tone alone");
    const danish = await openPage(shared.english, `${shared.served.url}?lang=da`);
    assert.equal((await captions(danish)).play, "Lyt til tonen alene");
    const unknown = await openPage(shared.english, `${shared.served.url}?lang=tlh`);
    assert.equal((await captions(unknown)).play, "Play the tone alone", "an unknown ?lang= is the browser's choice");
    for (const page of [english, danish, unknown]) {
      await page.close();
    }
  });

  test("in English the core's words, numbers and file names are English", async () => {
    const page = await openPage(shared.english, shared.served.url);
    await page.click("#btnSavtak");
    const said = await page.evaluate(() => ({
      status: document.getElementById("status").textContent,
      length: document.getElementById("ScrollBar2").getAttribute("aria-valuetext"),
    }));
    assert.equal(said.status, "Sawtooth: 14 harmonics set");
    assert.equal(said.length, "2.5 seconds");
    await pressAltShift(page, "KeyD");
    await page.waitForFunction(() => document.activeElement?.id === "lstDeltoner");
    const rows = await page.$$eval("#lstDeltoner [role=option]", (options) => options.map((o) => o.getAttribute("aria-label")));
    assert.equal(rows[2], "Harmonic 3: 1320 Hz, E 6, plus 2 cents, minus 9.6 dB");
    await page.close();
  });

  test("Sprog opens the same setup in the other language, by its link", async () => {
    const page = await openPage(shared.danish, shared.served.url);
    await page.click("#btnFirkant");
    await page.click("#menuButton");
    const entries = await page.$$eval("#Menu [role^=menuitem]", (items) => items.map((i) => i.textContent));
    assert.ok(entries.includes("Dansk") && entries.includes("English"), entries.join("|"));
    await Promise.all([page.waitForNavigation(), page.click("#actSprog_en")]);
    await page.waitForSelector("html[data-ready=true]");
    assert.match(page.url(), /\?lang=en#opsaetning=/);
    assert.equal((await captions(page)).play, "Play the tone alone");
    const weights = await page.evaluate(() => [0, 1, 2].map((k) => document.getElementById("lb" + k).textContent));
    assert.deepEqual(weights, ["100", "0", "33"], "the square's weights came with the link");
    await page.close();
  });

  test("the menu's guide is the guide in the page's language, and the Danish one where there is none", async () => {
    const cases = [[shared.english, "guide/en/index.html", "Guide to Stemning", "en"],
      [shared.german, "guide/index.html", "Vejledning til Stemning", "da"],
      [shared.danish, "guide/index.html", "Vejledning til Stemning", "da"]];
    for (const [browser, address, title, lang] of cases) {
      const page = await openPage(browser, shared.served.url);
      await page.click("#menuButton");
      const opened = new Promise((resolve) => browser.once("targetcreated", resolve));
      await page.click("#actVejledning");
      const guide = await (await opened).page();
      await guide.waitForFunction(() => document.readyState === "complete");
      assert.equal(new URL(guide.url()).pathname, `/${address}`);
      assert.equal(await guide.title(), title);
      assert.equal(await guide.evaluate(() => document.documentElement.lang), lang);
      // Its pictures are the window in that language.
      const pictures = await guide.$$eval("img", (images) => images.map((i) => i.complete && i.naturalWidth));
      assert.deepEqual(pictures, [631, 631]);
      await guide.close();
      await page.close();
    }
  });

  test("the test catalogue leaves no text of the page, its menu or its panels unmarked", async () => {
    const page = await openPage(shared.danish, `${shared.served.url}?lang=qps`);
    await page.click("#btnSavtak");
    await pressAltShift(page, "KeyD");
    await page.waitForFunction(() => !document.getElementById("Deltoner").hidden);
    await page.click("#menuButton");
    const unmarked = await page.evaluate(() => {
      const found = [];
      const words = (text) => text && !text.includes("⟦") && /\p{L}/u.test(text);
      const shown = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== "hidden";
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const parent = node.parentElement;
        if (parent && !["SCRIPT", "STYLE"].includes(parent.tagName) && shown(parent) && words(node.nodeValue.trim())
          && !parent.matches("#Menu .key") // a key's name (Alt+O), as the keyboard has it
          && !parent.closest("[lang]:not(html)")) { // a lesson's own title, a language's own name
          found.push(`${parent.id || parent.tagName}: ${node.nodeValue.trim()}`);
        }
      }
      for (const element of document.body.querySelectorAll("[aria-label], [aria-description], [title], [aria-valuetext]")) {
        for (const name of ["aria-label", "aria-description", "title", "aria-valuetext"]) {
          if (shown(element) && !element.closest("[lang]:not(html)") && words(element.getAttribute(name))) {
            found.push(`${element.id || element.tagName} ${name}: ${element.getAttribute(name)}`);
          }
        }
      }
      return found;
    });
    assert.deepEqual(unmarked, []);
    await page.close();
  });
});
