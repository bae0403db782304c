// Benchmark of the page of "scenario view" in headless Chromium (not a
// timed test: it asserts nothing about the times). For each page: its size,
// the time from the start of navigation to the end of the first full drawing,
// and the time of each drawing while panning and zooming.
//
//   node bench-view.mjs PAGE.html [RUNS]
import puppeteer from "puppeteer-core";
import fs from "node:fs";
import path from "node:path";

const [file, runsText] = process.argv.slice(2);
const runs = Number(runsText || 5);
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const median = (v) => { const s = v.slice().sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const quantile = (v, q) => { const s = v.slice().sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(q * s.length))]; };

const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: ["--no-sandbox", "--disable-gpu"] });
const first = [], loaded = [], moves = [];
let points = 0;
for (let run = 0; run < runs; ++run) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1600, height: 1000 });
  await page.goto("file://" + path.resolve(file), { waitUntil: "load" });
  await page.waitForFunction(() => window.scenarioView && window.scenarioView.timing.firstRender != null, { timeout: 60000 });
  first.push(await page.evaluate(() => window.scenarioView.timing.firstRender));
  loaded.push(await page.evaluate(() => performance.getEntriesByType("navigation")[0].loadEventEnd));
  points = Math.max(points, await page.evaluate(() => window.scenarioView.planPointsDrawn()));
  // Pan the plan and the panels by dragging, then zoom in and out with the
  // wheel, each step a drawing of its own.
  const before = await page.evaluate(() => window.scenarioView.timing.draws.length);
  for (const id of ["#plan", "#panels"]) {
    const box = await (await page.$(id)).boundingBox();
    const x = box.x + box.width / 2, y = box.y + box.height / 2;
    await page.mouse.move(x, y);
    await page.mouse.down();
    for (let k = 1; k <= 30; ++k) {
      await page.mouse.move(x - k * 8, y + (id === "#plan" ? k * 3 : 0));
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    }
    await page.mouse.up();
    for (const delta of [-300, -300, -300, -300, 300, 300, 300, 300]) {
      await page.mouse.wheel({ deltaY: delta });
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    }
  }
  moves.push(...(await page.evaluate((n) => window.scenarioView.timing.draws.slice(n), before)));
  await page.close();
}
await browser.close();
const kib = fs.statSync(file).size / 1024;
console.log(`page ${path.basename(file)}: ${kib.toFixed(0)} KiB`);
console.log(`  first full drawing after navigation start: median ${median(first).toFixed(0)} ms (of ${runs}: ${first.map((v) => v.toFixed(0)).join(", ")})`);
console.log(`  load event end: median ${median(loaded).toFixed(0)} ms`);
console.log(`  plan points drawn for the whole line: ${points}`);
console.log(`  drawings while panning and zooming: ${moves.length}, median ${median(moves).toFixed(1)} ms, 95th percentile ${quantile(moves, 0.95).toFixed(1)} ms, longest ${Math.max(...moves).toFixed(1)} ms`);
