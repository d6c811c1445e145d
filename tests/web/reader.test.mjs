// The page for a screen reader and the keyboard, as the browser gives it to them: one heading,
// the window as one application, the first focus, each announcement once, and an exact value
// typed on a slider. (tests/page_screen_reader_test.cpp hears the same with Orca.)
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { openPage, siteAndBrowser } from "./page_fixture.mjs";

const shared = siteAndBrowser();

describe("a screen reader", () => {
  test("finds one heading, the window as one application, the focus where the window starts, and each announcement once", async () => {
    const page = await openPage(shared.browser, shared.url);
    const tree = await page.accessibility.snapshot({ interestingOnly: true });
    const all = [];
    const walk = (node) => { all.push(node); (node.children || []).forEach(walk); };
    walk(tree);
    assert.deepEqual(all.filter((n) => n.role === "heading").map((n) => [n.name, n.level]), [["Ren og tempereret stemning", 1]]);
    // The window as the browser gives it to a screen reader.
    const session = await page.createCDPSession();
    const { root } = await session.send("DOM.getDocument");
    const { nodeId } = await session.send("DOM.querySelector", { nodeId: root.nodeId, selector: "#Form1" });
    const [windowNode] = (await session.send("Accessibility.getPartialAXTree", { nodeId, fetchRelatives: false })).nodes;
    assert.equal(windowNode.role.value, "application");
    assert.match(windowNode.name.value, /^Ren og tempereret stemning /); // the window's caption
    assert.equal(await page.$eval("#Form1", (e) => e.contains(document.getElementById("btnSpilTone"))), true);
    assert.equal(await page.evaluate(() => document.activeElement.id), "btnSpilTone");
    // A preset is announced; a dialog opened and closed does not bring the words back.
    await page.click("#btnSavtak");
    assert.match(await page.$eval("#status", (e) => e.textContent), /^Savtak/);
    await page.keyboard.down("Shift");
    await page.keyboard.press("F10");
    await page.keyboard.up("Shift");
    await page.click("#actTitelOgNote");
    await page.waitForSelector("#TitelOgNote[open]");
    assert.equal(await page.$eval("#status", (e) => e.textContent), "");
    await page.click("#btnNoteAnnuller");
    assert.equal(await page.$eval("#status", (e) => e.textContent), "");
    await page.close();
  });
});

describe("an exact value typed on a slider", () => {
  // What is typed on the focused slider, then the key that ends it, and what follows, as in
  // the window: the value set (or not), the keyboard back on the slider, and what is told.
  const cases = [
    ["a harmonic's weight", "sc3s", "40", "Enter", "#lb3s", "40", ""],
    ["a weight beyond the range", "sc3s", "-150", "Enter", "#lb3s", "-100", "Mindst -100"],
    ["the frequency", "ScrollBar3", "262", "Enter", "#FrequencyLbl", "262 Hz", ""],
    ["the length, in seconds", "ScrollBar2", "2,5", "Enter", "#ScrollBar2[aria-valuetext]", "2,5 sekunder", ""],
    ["a frequency above the range", "ScrollBar3", "5000", "Enter", "#FrequencyLbl", "880 Hz", "Højst 880 Hz"],
    ["a change of mind", "sc3s", "40", "Escape", "#lb3s", "0", ""],
  ];
  for (const [what, slider, typed, end, shownAt, shown, told] of cases) {
    test(`sets ${what}`, async () => {
      const page = await openPage(shared.browser, shared.url);
      await page.focus(`#${slider}`);
      await page.keyboard.type(typed);
      assert.equal(await page.evaluate(() => document.activeElement.id), "typedValue");
      assert.match(await page.$eval("#typedValue", (e) => e.getAttribute("aria-label")), /, ny værdi$/);
      await page.keyboard.press(end);
      const value = shownAt.endsWith("]") ? await page.$eval(shownAt.replace(/\[.*/, ""), (e) => e.getAttribute("aria-valuetext"))
        : await page.$eval(shownAt, (e) => e.textContent);
      assert.equal(value, shown);
      assert.equal(await page.evaluate(() => document.activeElement.id), slider);
      assert.equal(await page.$eval("#status", (e) => e.textContent), told);
      assert.equal(await page.$eval("#typedValue", (e) => e.hidden), true);
      await page.close();
    });
  }

  test("that is not a number is told so, and the field stays", async () => {
    const page = await openPage(shared.browser, shared.url);
    await page.focus("#sc3s");
    await page.keyboard.type("4x");
    await page.keyboard.press("Enter");
    assert.equal(await page.$eval("#status", (e) => e.textContent), "Ikke et tal: 4x");
    assert.equal(await page.evaluate(() => document.activeElement.id), "typedValue");
    assert.equal(await page.$eval("#lb3s", (e) => e.textContent), "0");
    await page.close();
  });
});
