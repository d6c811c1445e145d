// The page on the screens and under the fingers of a class: a phone's menu, the touch area of
// every control on a Chromebook and an iPad, and a curve equally thick at every scale.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { openPage, siteAndBrowser } from "./page_fixture.mjs";

const shared = siteAndBrowser();

describe("fingers and screens", () => {
  for (const [held, width, height] of [["across", 844, 390], ["upright", 390, 844]]) {
    test(`on a phone held ${held}, a finger reaches every menu entry, and pinch-zoom stays`, async () => {
      const page = await openPage(shared.browser, shared.url, { width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      assert.doesNotMatch(await page.$eval("meta[name=viewport]", (e) => e.content), /user-scalable\s*=\s*no|maximum-scale\s*=\s*1(\.0*)?\b/);
      await page.tap("#menuButton");
      await page.waitForSelector("#Menu:not([hidden])");
      const entries = await page.$$eval("#Menu [role^=menuitem]", (items) => items.map((item) => item.id || item.textContent));
      assert.ok(entries.length >= 18, `${entries.length} entries`);
      const unreached = [];
      for (const [index] of entries.entries()) {
        const reached = await page.evaluate((index) => {
          const item = document.querySelectorAll("#Menu [role^=menuitem]")[index];
          item.scrollIntoView({ block: "nearest" });
          const r = item.getBoundingClientRect();
          const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
          return r.bottom <= innerHeight && r.top >= 0 && (hit === item || item.contains(hit));
        }, index);
        if (!reached) {
          unreached.push(entries[index]);
        }
      }
      assert.deepEqual(unreached, []);
      await page.close();
    });
  }

  // Each part a finger can touch, and how wide and tall it answers, found by asking the browser
  // what lies under points half a CSS pixel apart along the lines through its centre.
  async function touchAreas(page) {
    return page.evaluate(() => {
      const parts = [];
      for (const button of document.querySelectorAll("#Form1 button")) {
        if (button.offsetWidth > 0) parts.push({ name: button.id, element: button, is: (hit) => button.contains(hit) });
      }
      const wrap = document.querySelector("#Form1 .checkbox");
      parts.push({ name: "cbVibrato", element: wrap, is: (hit) => wrap.contains(hit) });
      const field = document.getElementById("edtFREK");
      parts.push({ name: "edtFREK", element: field, is: (hit) => hit === field });
      for (const slider of document.querySelectorAll("#Form1 .slider")) {
        const [lower, raise] = slider.querySelectorAll(".arrow");
        parts.push({ name: slider.id, element: slider, is: (hit) => hit === slider || hit === slider.querySelector(".thumb") });
        parts.push({ name: `${slider.id} arrow 1`, element: lower, is: (hit) => hit === lower });
        parts.push({ name: `${slider.id} arrow 2`, element: raise, is: (hit) => hit === raise });
      }
      return parts.map(({ name, element, is }) => {
        const r = element.getBoundingClientRect();
        const [cx, cy] = [(r.left + r.right) / 2, (r.top + r.bottom) / 2];
        const extent = (from, to, at) => {
          let first = Infinity, last = -Infinity;
          for (let v = from; v <= to; v += 0.5) {
            if (is(at(v))) {
              first = Math.min(first, v);
              last = Math.max(last, v + 0.5);
            }
          }
          return last - first;
        };
        return { name, width: extent(r.left - 16, r.right + 16, (x) => document.elementFromPoint(x, cy)),
          height: extent(r.top - 16, r.bottom + 16, (y) => document.elementFromPoint(cx, y)),
          own: is(document.elementFromPoint(cx, cy)) }; // no neighbour took its middle
      });
    });
  }

  for (const [device, viewport] of [["a Chromebook", { width: 1366, height: 768 }],
    ["an iPad held across", { width: 1024, height: 768, deviceScaleFactor: 2 }],
    ["an iPad held upright", { width: 768, height: 1024, deviceScaleFactor: 2 }]]) {
    test(`on ${device}'s touch screen every control answers a finger in 24 by 24 CSS pixels`, async () => {
      const page = await openPage(shared.browser, shared.url, { ...viewport, hasTouch: true, isMobile: false });
      assert.equal(await page.evaluate(() => matchMedia("(pointer: coarse)").matches), true);
      const small = (await touchAreas(page)).filter((a) => a.width < 23.5 || a.height < 23.5 || !a.own);
      assert.deepEqual(small, []);
      // A finger just above a harmonic's up arrow, outside its drawn pixels, steps the weight.
      const arrow = await page.$eval("#sc1s .arrow", (e) => e.getBoundingClientRect().toJSON());
      await page.touchscreen.tap(arrow.left + arrow.width / 2, arrow.top - 2);
      assert.equal(await page.$eval("#lb1s", (e) => e.textContent), "1");
      await page.close();
    });
  }

  // Screens the page is used on: each window pixel of the curve a square of whole device
  // pixels, the same for every pixel, and the layer one canvas pixel to one device pixel.
  for (const [screen, viewport] of [["a Chromebook", { width: 1366, height: 768 }],
    ["a laptop at 125 %", { width: 1280, height: 800, deviceScaleFactor: 1.25 }],
    ["an iPad", { width: 1024, height: 768, deviceScaleFactor: 2 }], ["a phone", { width: 844, height: 390, deviceScaleFactor: 3 }]]) {
    test(`on ${screen} every stroke of the curve is equally thick`, async () => {
      const page = await openPage(shared.browser, shared.url, viewport);
      const found = await page.evaluate(async () => {
        const core = await StemningCore();
        const pixels = core.startCurve();
        const canvas = document.querySelector("canvas.plot");
        const dpr = devicePixelRatio;
        const box = canvas.getBoundingClientRect();
        const ratio = document.getElementById("Form1").getBoundingClientRect().width / 631 * dpr;
        const side = Math.ceil(ratio - 1e-6);
        const at = (v) => Math.floor(v * ratio + 1e-6);
        const expected = new Set();
        for (let i = 0; i < pixels.length; i += 2) {
          for (let dy = 0; dy < side; ++dy) {
            for (let dx = 0; dx < side; ++dx) expected.add((at(pixels[i]) + dx) + "," + (at(pixels[i + 1]) + dy));
          }
        }
        const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        let wrong = 0;
        for (let y = 0; y < canvas.height; ++y) {
          for (let x = 0; x < canvas.width; ++x) {
            wrong += (data[(y * canvas.width + x) * 4 + 3] !== 0) !== expected.has(x + "," + y);
          }
        }
        // Layout rounds to 1/64 of a CSS pixel; the painter then puts the layer on whole device
        // pixels, so what counts is that it lies within that rounding of them.
        const near = (v) => Math.abs(v - Math.round(v)) <= dpr / 64;
        return { wrong, side, ratio, box: box.toJSON(), width: canvas.width,
          onePerDevicePixel: near(box.width * dpr) && Math.round(box.width * dpr) === canvas.width
            && near(box.left * dpr) && near(box.top * dpr) };
      });
      assert.equal(found.wrong, 0);
      assert.ok(found.onePerDevicePixel, `the layer is resampled (${JSON.stringify(found)})`);
      assert.equal(found.side, Math.ceil(found.ratio - 1e-6));
      await page.close();
    });
  }
});
