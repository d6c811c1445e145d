// "Lyt vedvarende til tonen" on the page: its worklet is fed the core's own live signal, a
// change of the controls reaches it at the next block, and a play button's sound plays alone.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { openPage, siteAndBrowser } from "./page_fixture.mjs";

const shared = siteAndBrowser();

async function altL(page) {
  await page.keyboard.down("Alt");
  await page.keyboard.press("KeyL");
  await page.keyboard.up("Alt");
}

describe("the live tone", () => {
  test("is the core's live signal, and follows a preset from the next block on", async () => {
    const page = await openPage(shared.browser, shared.url);
    await page.focus("#btnSpilTone");
    await altL(page);
    assert.equal(await page.$eval("#status", (e) => e.textContent), "Vedvarende tone til");
    // "Savtak" is clicked right after a block a little ahead of those sent so far.
    const at = await page.evaluate(() => {
      const block = window.liveBlocks.length + 8;
      window.clickAfterBlock = { block, id: "btnSavtak" };
      return block;
    });
    await page.waitForFunction((n) => window.liveBlocks.length >= n, { timeout: 20000 }, at + 32);
    const { fed, expected } = await page.evaluate(async (at) => {
      const core = await StemningCore();
      const values = (sine) => ({ sine, cosine: Array(14).fill(0), volume: 60, durationMs: 2500, frequency: 440,
        vibrato: false, vibratoText: "4" });
      const fed = window.liveBlocks.slice(0, at + 32).flatMap((b) => b.samples);
      const tone = new core.LiveTone(values([100, ...Array(13).fill(0)]));
      const before = Array.from(tone.render(at * 256));
      tone.change(values(core.presetPositions("savtak").map((p) => -p)));
      const afterwards = Array.from(tone.render(32 * 256));
      return { fed, expected: [...before, ...afterwards] };
    }, at);
    assert.equal(fed.length, expected.length);
    const first = fed.findIndex((v, i) => v !== expected[i]);
    assert.equal(first, -1, `the fed signal leaves the core's at sample ${first}`);
    assert.ok(fed.slice(at * 256).some((v, i) => v !== fed[i]), "the preset changed the sound");
    await altL(page);
    assert.equal(await page.$eval("#status", (e) => e.textContent), "Vedvarende tone fra");
    await page.close();
  });

  test("stops cleanly: on and off again and again, and play buttons between, leave no error", async () => {
    const page = await openPage(shared.browser, shared.url);
    // The shortest sound a play button makes: the length slider at its lowest step above 0.
    await page.focus("#ScrollBar2");
    await page.keyboard.press("Home");
    await page.keyboard.press("ArrowRight");
    await page.focus("#btnSpilTone");
    for (let cycle = 0; cycle < 30; ++cycle) {
      await altL(page);
      const blocks = await page.evaluate(() => window.liveBlocks.length);
      await page.waitForFunction((n) => window.liveBlocks.length > n, { timeout: 20000 }, blocks);
      await altL(page);
    }
    await altL(page);
    for (let press = 0; press < 10; ++press) {
      await page.click("#btnSpilTone");
      await page.waitForFunction((n) => window.soundTimes.length > n, { timeout: 20000 }, press);
    }
    await altL(page);
    assert.equal(await page.$eval("#status", (e) => e.textContent), "Vedvarende tone fra");
    // Once off, the fades done, nothing asks for samples any more.
    await new Promise((done) => setTimeout(done, 600));
    const settled = await page.evaluate(() => window.liveBlocks.length);
    await new Promise((done) => setTimeout(done, 1000));
    assert.equal(await page.evaluate(() => window.liveBlocks.length), settled, "blocks were still fed");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("makes way for a play button's sound and comes back after it", async () => {
    const page = await openPage(shared.browser, shared.url);
    await page.focus("#btnSpilTone");
    await altL(page);
    await page.waitForFunction(() => window.liveBlocks.length >= 10, { timeout: 20000 });
    await page.click("#btnSpilTone");
    await page.waitForFunction(() => window.soundTimes.length === 1, { timeout: 20000 });
    const { at, seconds } = await page.evaluate(() => window.soundTimes[0]);
    await page.waitForFunction((end) => performance.now() > end + 500, { timeout: 20000 }, at + seconds * 1000);
    const blocks = await page.evaluate(() => window.liveBlocks.map((b) => b.at));
    const during = blocks.filter((t) => t > at + 300 && t < at + seconds * 1000 - 100);
    assert.deepEqual(during, [], "the live tone was fed while the sound played");
    assert.ok(blocks.some((t) => t > at + seconds * 1000), "the live tone came back after the sound");
    await page.close();
  });
});
