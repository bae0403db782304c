// The page of "scenario view" in a real headless browser: the sample's page
// written by --html, and the live page of a running server on a copy of the
// sample that the tests edit.
//
//   SCENARIO    the scenario tool (default: build/linux/tools/scenario)
//   CHROMIUM    the browser (default: /usr/bin/chromium)
//   SCREENSHOTS a folder to write the screenshots of the sample into
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawn, spawnSync, execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const scenario = process.env.SCENARIO || path.join(root, "build/linux/tools/scenario");
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const screenshots = process.env.SCREENSHOTS || "";
const sample = path.join(root, "samples/Arvena_Colmaggio");
const trainFile = "Arvena_Colmaggio_R3417-.txt";
const lineFile = "Arvena_Colmaggio_linea.txt";

const work = fs.mkdtempSync(path.join(os.tmpdir(), "scenario-view-test-"));
let browser;

before(async () => {
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
  });
});

// Every server started, so that one left running by a failed test ends
// with the suite instead of keeping it alive.
const servers = [];

after(async () => {
  for (const child of servers) {
    if (child.exitCode === null && child.signalCode === null) child.kill("SIGKILL");
  }
  if (browser) await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// The lines of a description that start with keyword, read here from the
// text itself: [line number, fields].
function linesOf(folder, file, keyword) {
  const text = fs.readFileSync(path.join(folder, file), "latin1");
  return text.split(/\r\n|\n|\r/).flatMap((line, i) =>
    line.trimStart().startsWith(keyword + ",") ? [[i + 1, line.split(",").map((f) => f.trim())]] : []);
}

function copySample(name) {
  const folder = path.join(work, name);
  fs.cpSync(sample, folder, { recursive: true });
  return folder;
}

// The page of folder, named from the project's root as an author would.
function writeHtml(folder, name) {
  const file = path.join(work, name + ".html");
  execFileSync(scenario, ["view", "--html", file, path.relative(root, folder)], { cwd: root });
  return file;
}

async function openPage(url, width = 1600, height = 1000) {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  await page.setViewport({ width, height });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.scenarioView && window.scenarioView.loads > 0, { timeout: 10000 });
  await settle(page);
  page.errors = errors;
  return page;
}

// Until the next drawing has been made.
const settle = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

const range = (page) => page.evaluate(() => window.scenarioView.range());

async function hoverPlan(page, position) {
  const [x, y] = await page.evaluate((p) => window.scenarioView.planScreen(p), position);
  await page.mouse.move(x, y);
  await settle(page);
  return page.$eval("#tooltip", (t) => (t.style.display === "block" ? t.innerText : ""));
}

describe("the sample's page", () => {
  let page;
  before(async () => {
    page = await openPage("file://" + writeHtml(sample, "sample"));
  });
  after(async () => page && page.close());

  test("the page stands alone and its script raises no error", async () => {
    const html = fs.readFileSync(path.join(work, "sample.html"), "utf8");
    // No file fetched from elsewhere: no link, no remote source, no CSS import or url() (a canvas's toDataURL is no fetch).
    assert.doesNotMatch(html, /<link|src=["']?http|@import|[^a-z]url\(/i);
    assert.deepEqual(page.errors, []);
  });

  test("lists every station of the train description, in order", async () => {
    const written = linesOf(sample, trainFile, "stazione").map(([, f]) => f[f.length - 1]);
    const shown = await page.$$eval("#stations tbody tr td:first-child", (tds) => tds.map((td) => td.textContent));
    assert.equal(written.length, 20);
    assert.deepEqual(shown, written);
  });

  test("hovering a signal on the plan shows its cell, its values and its description line", async () => {
    const [[line, fields]] = linesOf(sample, trainFile, "segnale").filter(([, f]) => f[1] === "3500");
    const position = Number(fields[1]);
    await page.evaluate((p) => window.scenarioView.setRange(p - 600, p + 600), position);
    await settle(page);
    const text = await hoverPlan(page, position);
    assert.match(text, /segnale/);
    assert.match(text, new RegExp("cell " + (position / 50 + 1) + "\\b"));
    assert.match(text, new RegExp(trainFile.replace(/[.]/g, "\\.") + ":" + line + "\\b"));
    // "progressiva chilometrica uno, 0, 131200, 1": falling from km 131 + 200.
    assert.match(text, /chainage km 127\+700\b/);
    if (screenshots) await page.screenshot({ path: path.join(screenshots, "view-tooltip.png") });
  });

  test("the signals' row shows each signal's aspects as its line writes them", async () => {
    // segnale, 5300, 2, 3, 1, 1, 1, 2, 3, 1, 1, 60: left and right aspects
    // 3 and 3, 1 and 1, 1 and 1.
    const aspects = await page.evaluate(() => window.scenarioView.signalAspects());
    assert.equal(aspects.length, linesOf(sample, trainFile, "segnale").length);
    const [, label] = aspects.find(([p]) => Math.abs(p - 5300) < 50);
    assert.equal(label, "3/3 1/1 1/1");
    for (const [p, text] of aspects) assert.match(text, /^\d\/\d \d\/\d \d\/\d$/, "the signal at " + p);
  });

  test("a click on a symbol shows its whole description line", async () => {
    const [[line, fields]] = linesOf(sample, trainFile, "segnale").filter(([, f]) => f[1] === "3500");
    const [x, y] = await page.evaluate((p) => window.scenarioView.planScreen(p), Number(fields[1]));
    await page.mouse.click(x, y);
    const selected = await page.$eval("#selected-line .here", (e) => e.textContent);
    const written = fs.readFileSync(path.join(sample, trainFile), "latin1").split(/\r\n|\n|\r/)[line - 1];
    assert.equal(selected.trim(), (line + "  " + written).trim());
  });

  test("the wheel zooms the panels and the plan, and the range shown follows", async () => {
    await page.click("#fit");
    await settle(page);
    const [a0, b0] = await range(page);
    const box = await (await page.$("#panels")).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.wheel({ deltaY: -600 });
    await settle(page);
    const [a1, b1] = await range(page);
    assert.ok(b1 - a1 < (b0 - a0) / 2, `panels: ${a0}-${b0} then ${a1}-${b1}`);
    const plan = await (await page.$("#plan")).boundingBox();
    await page.mouse.move(plan.x + plan.width / 2, plan.y + plan.height / 2);
    await page.mouse.wheel({ deltaY: 400 });
    await settle(page);
    const [a2, b2] = await range(page);
    assert.ok(b2 - a2 > b1 - a1, `plan: ${a1}-${b1} then ${a2}-${b2}`);
    const text = await page.$eval("#range", (e) => e.textContent);
    assert.match(text, /m – .* m/);
  });

  test("dragging moves the stretch shown, and the keys zoom, move and show the whole line", async () => {
    await page.evaluate(() => window.scenarioView.setRange(40000, 60000));
    await settle(page);
    const box = await (await page.$("#panels")).boundingBox();
    const y = box.y + box.height / 2;
    await page.mouse.move(box.x + box.width / 2, y);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2 - 200, y, { steps: 5 });
    await page.mouse.up();
    await settle(page);
    const [a, b] = await range(page);
    assert.ok(a > 40000 && Math.abs(b - a - 20000) < 1, `dragged: ${a}-${b}`);
    await page.focus("#panels");
    await page.keyboard.press("+");
    await settle(page);
    const [c, d] = await range(page);
    assert.ok(d - c < (b - a) * 0.8, `+: ${c}-${d}`);
    await page.keyboard.press("ArrowRight");
    await settle(page);
    assert.ok((await range(page))[0] > c);
    await page.keyboard.press("Home");
    await settle(page);
    const [e, f] = await range(page);
    assert.ok(e <= 0 && f >= 128000, `Home: ${e}-${f}`);
  });

  test("the plan follows the panels at every zoom and marks the stretch they show", async () => {
    const box = await (await page.$("#plan")).boundingBox();
    for (const [a, b] of [[50000, 70000], [50000, 54000], [50000, 50500], [50000, 50100]]) {
      await page.evaluate((x, y) => window.scenarioView.setRange(x, y), a, b);
      await settle(page);
      const [x, y] = await page.evaluate((p) => window.scenarioView.planScreen(p), (a + b) / 2);
      assert.ok(Math.abs(x - (box.x + box.width / 2)) < box.width / 4 && Math.abs(y - (box.y + box.height / 2)) < box.height / 4, `${a}-${b}: the middle at ${x}, ${y}`);
      assert.deepEqual(await page.evaluate(() => window.scenarioView.planStretchMarked()), [a, b]);
    }
  });

  test("after a pan by the keys the tooltip tells what is under the pointer now", async () => {
    await page.evaluate(() => window.scenarioView.setRange(2900, 4100));
    await settle(page);
    assert.match(await hoverPlan(page, 3500), /segnale/);
    await page.focus("#plan");
    for (let k = 0; k < 4; ++k) await page.keyboard.press("ArrowRight");
    await settle(page);
    await settle(page);
    const text = await page.evaluate(() => window.scenarioView.tooltipText());
    assert.doesNotMatch(text, /segnale.*in cell 71/s);
  });

  test("the stretch shown and the plan's view are kept in the address, and a reload opens them again", async () => {
    await page.evaluate(() => window.scenarioView.setRange(61000, 63000));
    await settle(page);
    await new Promise((r) => setTimeout(r, 400));
    assert.match(page.url(), /#61000\.0,63000\.0,/);
    const planView = await page.evaluate(() => window.scenarioView.planView());
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => window.scenarioView && window.scenarioView.loads > 0);
    await settle(page);
    assert.deepEqual(await range(page), [61000, 63000]);
    const again = await page.evaluate(() => window.scenarioView.planView());
    again.forEach((v, i) => assert.ok(Math.abs(v - planView[i]) <= Math.abs(planView[i]) * 1e-4 + 0.1, `${again} against ${planView}`));
  });

  test("the CSV button saves the panels' data, a row for each cell", async () => {
    const folder = path.join(work, "downloads");
    fs.mkdirSync(folder, { recursive: true });
    const session = await page.createCDPSession();
    await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
    await page.click("#csv");
    const file = path.join(folder, "Arvena_Colmaggio_train_R3417_panels.csv");
    for (let k = 0; k < 50 && !fs.existsSync(file); ++k) await new Promise((r) => setTimeout(r, 100));
    const lines = fs.readFileSync(file, "utf8").trim().split("\n");
    assert.match(lines[0], /^cell,from_m,to_m,chainage,speed_limit_kmh/);
    assert.equal(lines.length - 1, 128000 / 50 + 1);
    assert.deepEqual(page.errors, []);
  });

  test("printed, the panels make a track chart of a sheet for each 10 km, each with its km range", async () => {
    const sheets = await page.evaluate(() => window.scenarioView.preparePrint());
    assert.equal(sheets, 13);
    const heads = await page.$$eval("#print h2", (l) => l.map((h) => h.textContent));
    assert.match(heads[0], /sheet 1 of 13 · 0 m – 10\u2009000 m · km 131\+200 – km 121\+200/);
    assert.match(heads[12], /sheet 13 of 13 · 120\u2009000 m – 128\u2009000 m/);
    const pdf = await page.pdf({ format: "A4", landscape: true, preferCSSPageSize: true });
    const pages = (Buffer.from(pdf).toString("latin1").match(/\/Type\s*\/Page[^s]/g) || []).length;
    assert.equal(pages, 13);
  });

  test("a click on a station of the list jumps to it", async () => {
    await page.click("#fit");
    await page.click('nav button[data-tab="stations"]');
    const [, fields] = linesOf(sample, trainFile, "stazione").find(([, f]) => f[f.length - 1] === "FERRASCO");
    const position = Number(fields[1]);
    const rows = await page.$$("#stations tbody tr");
    for (const row of rows) {
      if ((await row.$eval("td", (td) => td.textContent)) === "FERRASCO") await row.click();
    }
    await settle(page);
    const [a, b] = await range(page);
    assert.ok(a < position && position < b && b - a < 10000, `range ${a}-${b}`);
    if (screenshots) {
      await page.click("#fit");
      await page.mouse.move(1, 1);
      await settle(page);
      await page.screenshot({ path: path.join(screenshots, "view-sample.png") });
    }
  });
});

// The compiled files of folder as "scenario dump" reads them: its tables by
// name, each row an object of strings.
function dumpTables(folder) {
  execFileSync(scenario, ["compile", folder], { stdio: "pipe" });
  const dir = path.join(folder, "dump");
  const compiled = fs.readdirSync(folder).filter((n) => /\.(dat|sim)$/.test(n)).map((n) => path.join(folder, n));
  execFileSync(scenario, ["dump", "--csv-dir", dir, ...compiled], { stdio: "pipe" });
  const tables = {};
  for (const name of ["plan", "cells", "stations"]) {
    const [head, ...rows] = fs.readFileSync(path.join(dir, name + ".csv"), "utf8").trim().split("\n");
    const keys = head.split(",");
    tables[name] = rows.map((r) => Object.fromEntries(r.split(",").map((v, i) => [keys[i], v])));
  }
  return tables;
}

// The sample with its curves replaced by one of every class on either side,
// two that touch, one that starts before the plan has got to, one at a
// position off the cells and one that runs past the line's end; and the
// signal at 3,500 m written at 3,525 m, which the compile puts into the cell
// of 3,550 m.
const everyCurve = [
  "curvad1, 2000, 1000", "curvas1, 4000, 1000", "curvad2, 6000, 800", "curvas2, 8000, 800",
  "curvad3, 10000, 600", "curvas3, 11000, 600", "curvad4, 12000, 400", "curvas4, 12600, 400",
  "curvas5, 13020, 400", "curvad5, 13420, 333", "curvad6, 14000, 300", "curvas6, 14300, 300",
  "curvad4, 15000, 500", "curvas3, 15400, 300", "curvad2, 127500, 1000",
];
function everyCurveFolder() {
  const folder = copySample("every-curve");
  const line = path.join(folder, lineFile);
  const lines = fs.readFileSync(line, "latin1").split("\n").filter((l) => !/^curva/.test(l));
  lines.splice(lines.findIndex((l) => l.startsWith("[curve]")) + 1, 0, ...everyCurve);
  fs.writeFileSync(line, lines.join("\n"), "latin1");
  const train = path.join(folder, trainFile);
  fs.writeFileSync(train, fs.readFileSync(train, "latin1").replace(/segnale,     3500,/, "segnale,     3525,"), "latin1");
  return folder;
}

// The class radii of the guide: 1 / the turn rate per metre.
const classRadius = { 1: 10000, 2: 5000, 3: 2500, 4: 1000, 5: 500, 6: 1000 / 3 };

// What the page's track tooltips say against the dump's cells, at the start,
// the middle and the last metre of every cell up to length: the mismatches.
async function trackMismatches(page, tables, length) {
  const cells = tables.cells;
  const positions = [];
  for (let c = 0; 50 * c <= length; ++c) positions.push(50 * c, 50 * c + 25, 50 * c + 49);
  const texts = await page.evaluate((ps) => window.scenarioView.trackTexts(ps), positions);
  const curves = await page.evaluate(() => window.scenarioView.curves());
  const wrong = [];
  texts.forEach((t, i) => {
    const p = positions[i], c = Math.floor(p / 50), r = cells[c];
    const want = [`track cell ${c}\n`, `speed limit ${r.speed_limit_kmh} km/h`, `gradient ${r.gradient} \u2030`, `adhesion ${r.adhesion} %`];
    if (r.mountain_type !== "0") want.push(`mountain type ${r.mountain_type}`);
    const curve = curves.find(([a, b]) => a < p && p <= b);
    want.push(curve ? `curve radius ${Math.round(Math.abs(curve[2]))} m, ${curve[2] > 0 ? "left" : "right"}` : "\nstraight");
    for (const w of want) if (!t.includes(w)) wrong.push(`${p} m: no "${w}" in ${JSON.stringify(t)}`);
  });
  return wrong;
}

describe("the page against the compiled files", () => {
  for (const [name, make] of [["the sample", () => copySample("compared")], ["every kind of curve", everyCurveFolder]]) {
    describe(name, () => {
      let page, folder, tables, length;
      before(async () => {
        folder = make();
        tables = dumpTables(folder);
        page = await openPage("file://" + writeHtml(folder, path.basename(folder)));
        length = await page.evaluate(() => window.scenarioView.length());
      });
      after(async () => page && page.close());

      test("every curve lies over the metres that the plan turns, at its class's radius, with its line", async () => {
        const curves = await page.evaluate(() => window.scenarioView.curves());
        const text = fs.readFileSync(path.join(folder, lineFile), "latin1");
        const curveLines = text.split(/\r\n|\n|\r/).filter((l) => /^curva/.test(l.trim()));
        assert.equal(curves.length, curveLines.length);
        // The curve over each metre, from the page; the plan's turn there, from the dump.
        const over = new Array(length + 1).fill(null);
        for (const c of curves) for (let k = c[0] + 1; k <= c[1]; ++k) over[k] = c;
        let mismatches = [];
        for (const row of tables.plan) {
          const k = Number(row.distance_m);
          if (k > length) break;
          const turn = Number(row.curvature_per_m), c = over[k];
          if (!c) { if (Math.abs(turn) > 1e-9) mismatches.push(`${k} m: turns ${turn}, drawn straight`); continue; }
          // The dump's turn is positive to the right, the page's radius to the left.
          if (Math.abs(-1 / c[2] - turn) > 1e-6) mismatches.push(`${k} m: turns ${turn}, drawn R ${c[2]}`);
        }
        assert.deepEqual(mismatches.slice(0, 5), []);
        for (const [a, b, radius, line] of curves) {
          const f = line.split(",").map((v) => v.trim());
          const cls = Math.min(...[...f[0]].filter((ch) => ch >= "1" && ch <= "6").map(Number));
          assert.ok(Math.abs(Math.abs(radius) - classRadius[cls]) < 0.06, `${line}: R ${radius}`);
          assert.equal(radius > 0, /s/i.test(f[0]), line);
          assert.equal(b, Math.min(Number(f[1]) + Number(f[2]), length), line);
          assert.ok(a >= Number(f[1]) && a < b, line);
        }
      });

      test("every placed thing stands where its cell says, with its line and its written position", async () => {
        const placed = await page.evaluate(() => window.scenarioView.placed());
        // The page shows the cells up to the line's end.
        const cells = tables.cells.filter((r) => r.kind !== "libero" && Number(r.cell) <= length / 50);
        assert.deepEqual(placed.map((o) => o.cell), cells.map((r) => Number(r.cell)));
        const files = [lineFile, trainFile].map((f) => fs.readFileSync(path.join(folder, f), "latin1").split(/\r\n|\n|\r/));
        placed.forEach((o, i) => {
          const r = cells[i];
          assert.equal(o.p, r.placed_m === "" ? 50 * o.cell : Number(r.placed_m), `cell ${o.cell}`);
          assert.ok(o.src, `cell ${o.cell} has no line`);
          const line = files[o.src[0]][o.src[1] - 1].trim();
          const keyword = o.added ? "rallentamento" : { segnale: "segnale", abbattimento: "abbattimento", abbattimento_senza_valore: "abbattimento",
            indicatore_vmax: "indicatori", cartello_indicatore: "cartello", fine_rallentamento: "rallentamento", inizio_rallentamento: "rallentamento",
            avviso_rallentamento: "rallentamento", preavviso_rallentamento: "rallentamento", fermata: "stazione", montagna: "montagna" }[r.kind];
          if (keyword) assert.ok(line.toLowerCase().startsWith(keyword), `cell ${o.cell} (${r.kind}): ${line}`);
          if (o.written !== undefined) assert.notEqual(o.written, o.p);
        });
        // "abbattimento, 60900, 90": cell round(60900 / 50) = 1218, at 60,900 m.
        const abatement = placed.find((o) => o.cell === 1218);
        assert.equal(abatement.p, 60900);
        assert.equal(abatement.added, false);
        assert.ok(placed.some((o) => o.added), "no abatement added by the compile");
        if (name === "every kind of curve") {
          const signal = placed.find((o) => o.cell === 72);
          assert.deepEqual([signal.p, signal.written], [3550, 3525]);
          await page.evaluate(() => window.scenarioView.setRange(3000, 4000));
          await settle(page);
          const [x, y] = await page.evaluate((p) => window.scenarioView.planScreen(p), 3550);
          await page.mouse.move(x, y);
          await settle(page);
          assert.match(await page.evaluate(() => window.scenarioView.tooltipText()), /shown at 3\u2009550 m.*written at 3\u2009525 m/);
        }
      });

      test("the tooltip's cell and values are the cell's, on either side of every cell edge", async () => {
        const cells = tables.cells;
        const wrong = await trackMismatches(page, tables, length);
        assert.deepEqual(wrong.slice(0, 5), []);
        // The CSV of the panels: the same values, cell by cell.
        const csv = (await page.evaluate(() => window.scenarioView.csv())).trim().split("\n").map((l) => l.split(","));
        assert.equal(csv.length - 1, Math.floor(length / 50) + 1);
        for (const row of csv.slice(1)) {
          const r = cells[Number(row[0])];
          assert.deepEqual([row[4], row[5], row[7], row[8]], [r.speed_limit_kmh, r.gradient, r.adhesion, r.mountain_type], `cell ${row[0]}`);
        }
        // The same from the mouse over the panels, either side of a step.
        const step = cells.findIndex((r, i) => i > 0 && r.speed_limit_kmh !== cells[i - 1].speed_limit_kmh);
        await page.evaluate((p) => window.scenarioView.setRange(p - 200, p + 200), 50 * step);
        await settle(page);
        const box = await (await page.$("#panels")).boundingBox();
        for (const p of [50 * step - 1, 50 * step]) {
          const x = await page.evaluate((q) => window.scenarioView.panelX(q), p);
          await page.mouse.move(box.x + x, box.y + box.height - 8);
          await settle(page);
          const shown = await page.evaluate(() => window.scenarioView.tooltipText());
          const c = Math.floor(p / 50);
          assert.match(shown, new RegExp(`track cell ${c}\\b[^]*speed limit ${cells[c].speed_limit_kmh} km/h`));
        }
      });
    });
  }
});

// Line row (from 1) of file blanked, as check leaves out a line at fault.
function blankLine(folder, file, row) {
  const f = path.join(folder, file);
  const lines = fs.readFileSync(f, "latin1").split("\n");
  lines[row - 1] = lines[row - 1].endsWith("\r") ? "\r" : "";
  fs.writeFileSync(f, lines.join("\n"), "latin1");
}

describe("a scenario with a fault", () => {
  // Each fault, written into a copy of the sample: [name, file, the line's
  // text before and after].
  const faults = [
    ["a non-number in a gradient", lineFile, /pendenza,\s+2500,\s+3/, "pendenza,     2500, x3"],
    ["a signal on a taken cell", trainFile, /segnale,\s+3500,[^\r\n]*/, "segnale,     3500,   1,   1, 0, 0,   0,   1,   1, 0, 0,     0\nsegnale,     3510,   1,   1, 0, 0,   0,   1,   1, 0, 0,     0"],
  ];
  for (const [name, file, from, to] of faults) {
    test(`${name}: drawn as check recovers it, the line marked and the fault listed`, async () => {
      const folder = copySample("fault-" + name.replace(/\W+/g, "-"));
      const text = fs.readFileSync(path.join(folder, file), "latin1");
      assert.match(text, from);
      fs.writeFileSync(path.join(folder, file), text.replace(from, to), "latin1");
      const faulty = to.split("\n").pop();
      const row = text.replace(from, to).split("\n").findIndex((l) => l.trim() === faulty.trim()) + 1;
      // What check reads on with: the same scenario with that line blank.
      const mended = copySample("mended-" + name.replace(/\W+/g, "-"));
      fs.copyFileSync(path.join(folder, file), path.join(mended, file));
      blankLine(mended, file, row);
      const tables = dumpTables(mended);
      const page = await openPage("file://" + writeHtml(folder, path.basename(folder)));
      const length = await page.evaluate(() => window.scenarioView.length());
      assert.equal(length, 128000);
      assert.deepEqual(page.errors, []);
      const placed = await page.evaluate(() => window.scenarioView.placed());
      const cells = tables.cells.filter((r) => r.kind !== "libero" && Number(r.cell) <= length / 50);
      assert.deepEqual(placed.map((o) => [o.cell, o.p]), cells.map((r) => [Number(r.cell), r.placed_m === "" ? 50 * Number(r.cell) : Number(r.placed_m)]));
      assert.equal(placed.filter((o) => o.kind === 1).length, linesOf(sample, trainFile, "segnale").length);
      assert.equal(await page.$$eval("#stations tbody tr", (r) => r.length), 20);
      assert.equal(await page.$$eval("#stations tr.late", (r) => r.length), 0);
      assert.deepEqual((await trackMismatches(page, tables, length)).slice(0, 5), []);
      const banner = await page.$eval("#left-out", (e) => (getComputedStyle(e).display === "block" ? e.textContent : ""));
      assert.match(banner, new RegExp("Drawn without 1 line at fault.*" + file.replace(/[.]/g, "\\.") + ":" + row + "\\b"));
      const faultsListed = await page.$$eval("#diagnostics li.error", (l) => l.map((li) => li.textContent));
      assert.ok(faultsListed.some((t) => t.includes(file + ":" + row) && t.includes("(line left out)")), faultsListed.join("\n"));
      // The banner's link shows the line, struck through.
      await page.click("#left-out a");
      assert.equal((await page.$eval("#selection .left-out", (e) => e.textContent)).trim(), (row + "  " + faulty).trim());
      await page.close();
    });
  }
});

describe("the server on a package", () => {
  test("serves the package's scenario, and Ctrl-C ends it with its work folder removed", async () => {
    const pkg = path.join(work, "sample-package");
    const files = fs.readdirSync(sample);
    execFileSync(scenario, ["pack", "-o", pkg, "--route", "Arvena_Colmaggio", "--train", "R3417", "--target", "linux", ...files], { cwd: sample, stdio: "pipe" });
    const server = await startServer(pkg);
    const data = JSON.parse((await request(server.url + "data")).body);
    assert.equal(data.stations.length, 20);
    // Its files are named inside the package, not in the work folder that goes.
    assert.deepEqual(data.files.map((f) => f.name), [pkg + "(" + lineFile + ")", pkg + "(" + trainFile + ")"]);
    // The run's work folder, and the lock file beside it that holds it live.
    const entries = () => fs.readdirSync(os.tmpdir()).filter((n) => n.startsWith("scenario-" + server.child.pid + "-"));
    const folders = () => entries().filter((n) => fs.statSync(path.join(os.tmpdir(), n)).isDirectory());
    assert.equal(folders().length, 1);
    const ended = new Promise((resolve) => server.child.on("exit", (code, signal) => resolve(signal || code)));
    server.child.kill("SIGINT");
    assert.equal(await ended, "SIGINT");
    assert.deepEqual(entries(), []);
  });
});

describe("a folder without a scenario", () => {
  test("is refused with a message, and no page is written", () => {
    const folder = path.join(work, "empty");
    fs.mkdirSync(folder);
    const file = path.join(work, "empty.html");
    let failure = null;
    try {
      execFileSync(scenario, ["view", "--html", file, folder], { stdio: "pipe" });
    } catch (e) {
      failure = e;
    }
    assert.ok(failure, "scenario view succeeded");
    assert.equal(failure.status, 1);
    assert.match(failure.stderr.toString(), /no line description/);
    assert.equal(fs.existsSync(file), false);
  });
});

describe("a line that compiles to no track cells", () => {
  test("shows its fault in the list, and the page still works", async () => {
    const folder = copySample("no-cells");
    const file = path.join(folder, lineFile);
    fs.writeFileSync(file, fs.readFileSync(file, "latin1").replace(/(lunghezza percorso,\s+)128000/, "$12000000"), "latin1");
    const page = await openPage("file://" + writeHtml(folder, "no-cells"));
    const faults = await page.$$eval("#diagnostics li.error", (l) => l.map((li) => li.textContent));
    assert.equal(faults.length, 1);
    assert.match(faults[0], new RegExp(lineFile.replace(/[.]/g, "\\.") + ":\\d+"));
    const box = await (await page.$("#panels")).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.wheel({ deltaY: -300 });
    await settle(page);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe("a timetable that cannot be kept", () => {
  test("a time that the fastest run cannot meet is flagged in the list and on the graph", async () => {
    const folder = copySample("late");
    const file = path.join(folder, trainFile);
    // VILLAFOSCA, 7,200 m after ARVENA SAN ROCCO (07:18:00), due 30 s later.
    const text = fs.readFileSync(file, "latin1").replace(/(7, 24,\s+)0,(\s+VILLAFOSCA)/, "7, 18, 30,$2");
    assert.match(text, /7, 18, 30,\s+VILLAFOSCA/);
    fs.writeFileSync(file, text, "latin1");
    const page = await openPage("file://" + writeHtml(folder, "late"));
    const late = await page.$$eval("#stations tr.late td:first-child", (tds) => tds.map((td) => td.textContent));
    assert.deepEqual(late, ["VILLAFOSCA"]);
    assert.match(await page.$eval("#stations tr.late", (tr) => tr.textContent), /cannot be met/);
    assert.deepEqual(await page.evaluate(() => window.scenarioView.graphFlags()), ["VILLAFOSCA"]);
    assert.match(await page.$eval("#summary", (e) => e.textContent), /1 time cannot be met/);
    if (screenshots) {
      await page.evaluate(() => window.scenarioView.setRange(0, 40000));
      await settle(page);
      await (await page.$("#graph-box")).screenshot({ path: path.join(screenshots, "view-graph.png") });
    }
    await page.close();
  });
});

describe("the graph and check agree leg by leg", () => {
  // check's warnings that a time cannot be met: line -> message.
  function lateWarnings(folder) {
    const out = spawnSync(scenario, ["check", "--json", folder], { encoding: "utf8" }).stdout;
    return new Map(JSON.parse(out).diagnostics.filter((d) => d.kind === "timetable-cannot-be-met").map((d) => [d.line, d.message]));
  }
  // The clock as check writes it: 0:01:47 of the next day.
  const checkClock = (t) => { const s = Math.round(t) % 86400; return Math.floor(s / 3600) + ":" + String(Math.floor(s / 60) % 60).padStart(2, "0") + ":" + String(s % 60).padStart(2, "0") + (t >= 86400 ? " of the next day" : ""); };

  // The page's legs, its marks as drawn on the graph, and check's warnings:
  // every leg the page marks is warned about at its station's line with the
  // earliest arrival the graph writes and the stretch that holds it back,
  // and no other is. The legs marked.
  async function agree(folder, name) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1600, height: 1000 });
    await page.evaluateOnNewDocument(recordBoxes);
    await page.goto("file://" + writeHtml(folder, name), { waitUntil: "load" });
    await page.waitForFunction(() => window.scenarioView && window.scenarioView.loads > 0);
    await settle(page);
    const legs = await page.evaluate(() => window.scenarioView.drawnLegs());
    const lines = new Map(linesOf(folder, fs.readdirSync(folder).find((f) => f.endsWith("-.txt")), "stazione").map(([line], i) => [i + 1, line]));
    const warnings = lateWarnings(folder);
    const late = legs.filter((l) => !l.can_be_met);
    assert.deepEqual(late.map((l) => lines.get(l.to)).sort(), [...warnings.keys()].sort());
    for (const l of late) {
      const m = warnings.get(lines.get(l.to));
      // The time written on the graph beside the station, with the leg on
      // show, is check's.
      await page.evaluate((a, b) => { window.scenarioView.setRange(a, b); window.drawnBoxes = {}; }, l.run[0][0] - 1000, l.run[1][0] + 1000);
      await settle(page);
      const drawn = await page.evaluate(() => window.drawnBoxes.graph.labels.map(([t]) => t));
      assert.ok(drawn.includes(": earliest " + clockOf(l.earliest)) || drawn.some((t) => t.endsWith(": earliest " + clockOf(l.earliest))), `${clockOf(l.earliest)} not among ${drawn.join(" | ")}`);
      assert.ok(m.includes("gets there at " + checkClock(l.earliest) + " at the earliest"), m);
      if (l.limiting !== "no limit") assert.ok(m.includes(l.limiting), `${l.limiting}: ${m}`);
      // The run drawn ends at the earliest arrival.
      assert.ok(Math.abs(l.run[1][2] - l.earliest) < 0.6, JSON.stringify(l));
    }
    const title = await page.$eval("#graph", (c) => c.title);
    await page.close();
    return { late, title };
  }
  const clockOf = (t) => { const s = Math.round(t) % 86400; return [Math.floor(s / 3600), Math.floor(s / 60) % 60, s % 60].map((v) => String(v).padStart(2, "0")).join(":"); };

  test("the sample, on time and with one time that cannot be met", async () => {
    assert.equal((await agree(sample, "agree-sample")).late.length, 0);
    const folder = copySample("agree-late");
    const file = path.join(folder, trainFile);
    fs.writeFileSync(file, fs.readFileSync(file, "latin1").replace(/(7, 24,\s+)0,(\s+VILLAFOSCA)/, "7, 18, 30,$2"), "latin1");
    const { late, title } = await agree(folder, "agree-late");
    assert.equal(late.length, 1);
    assert.match(title, /^VILLAFOSCA at 07:18:30 cannot be met: .* what holds it back most is /);
  });

  test("a leg past midnight with an untimed point, held back by a slowdown in its middle", async () => {
    // A and B stop at 650 and 3,650 m; from 23:58:00 the fastest run gets to
    // B at about 0:01:47, held back by the slowdown: its 0:01:00 cannot be
    // met. C, 1,200 m on, is due 4 minutes after B.
    const folder = path.join(work, "agree-small");
    fs.mkdirSync(folder);
    const station = (p, time, name) => `stazione, ${p}, 12, 400, 0,0,0, 0,0,0, 0,0,0,0, ${time}, ${name}\r\n`;
    fs.writeFileSync(path.join(folder, "Valle_linea.txt"), "[generale]\r\nlunghezza percorso,    5000\r\n[curve]\r\n[fine]\r\n", "latin1");
    fs.writeFileSync(path.join(folder, "Valle_R1-.txt"), "[generale]\r\nvelocita,  0,  120\r\naderenza,  0,  100\r\n" +
      station(500, "23,58,0", "A") + station(1500, "0,0,0", "U") + station(3500, "0,1,0", "B") + station(4700, "0,5,0", "C") +
      "rallentamento, 2000, 30, 500, 1, 0, 0\r\n[fine]\r\n", "latin1");
    const { late, title } = await agree(folder, "agree-small");
    assert.equal(late.length, 1);
    assert.equal(late[0].to, 3);
    assert.ok(Math.abs(late[0].earliest - (86400 + 107)) < 5, JSON.stringify(late[0]));
    assert.match(title, /B at 00:01:00 cannot be met: the fastest run from A takes 3 min 47 s, so the train gets there at 00:01:47 at the earliest; what holds it back most is the slowdown at 2,000-2,500 m \(30 km\/h\)/);
  });
});

describe("times", () => {
  // The sample's train with each station's time rewritten by retime(h, m, s).
  function retimed(name, retime) {
    const folder = copySample(name);
    const file = path.join(folder, trainFile);
    const text = fs.readFileSync(file, "latin1").replace(/^(stazione,(?:[^,]*,){13})\s*(\d+),\s*(\d+),\s*(\d+),(\s*)(.*)$/gm,
      (all, head, h, m, sec, gap, station) => head + retime(Number(h), Number(m), Number(sec), station.trim()).join(", ") + "," + gap + station);
    fs.writeFileSync(file, text, "latin1");
    return folder;
  }

  test("a station without a time is left out of the graph and of the legs, and the axis spans the run", async () => {
    const folder = retimed("untimed", (h, m, sec, station) => (station === "VILLAFOSCA" ? [0, 0, 0] : [h, m, sec]));
    const page = await openPage("file://" + writeHtml(folder, "untimed"));
    const legs = await page.evaluate(() => window.scenarioView.legs());
    assert.equal(legs.length, 19);
    assert.ok(!legs.some(([name]) => name === "VILLAFOSCA"));
    // CASCINE BRUSA's leg runs from ARVENA SAN ROCCO, 13,600 m before it.
    const i = legs.findIndex(([name]) => name === "CASCINE BRUSA");
    assert.equal(legs[i - 1][0], "ARVENA SAN ROCCO");
    assert.ok(legs[i][2] > 13600 / (160 / 3.6), `least time ${legs[i][2]}`);
    const [t0, t1] = await page.evaluate(() => window.scenarioView.graphSpan());
    assert.ok(t0 >= 7 * 3600 && t1 <= legs[legs.length - 1][1] + 600, `axis ${t0}-${t1}`);
    assert.match(await page.$eval("#stations tbody", (b) => [...b.rows].find((r) => r.cells[0].textContent === "VILLAFOSCA").textContent), /none/);
    assert.deepEqual(await page.evaluate(() => window.scenarioView.graphFlags()), []);
    await page.close();
  });

  test("a run past midnight goes on across it, with nothing flagged", async () => {
    // Every time 16 h 50 min later: 07:12 becomes 00:02 of the next day, the
    // first station at 23:.. of the day before.
    const folder = retimed("midnight", (h, m, sec) => { const t = (h * 3600 + m * 60 + sec + 16 * 3600 + 40 * 60) % 86400; return [Math.floor(t / 3600), Math.floor(t / 60) % 60, t % 60]; });
    const page = await openPage("file://" + writeHtml(folder, "midnight"));
    const legs = await page.evaluate(() => window.scenarioView.legs());
    assert.ok(legs[0][1] > 23 * 3600 && legs[legs.length - 1][1] > 86400, JSON.stringify(legs.map(([, t]) => t)));
    for (let k = 1; k < legs.length; ++k) assert.ok(legs[k][1] > legs[k - 1][1]);
    assert.deepEqual(await page.evaluate(() => window.scenarioView.graphFlags()), []);
    assert.equal(await page.$$eval("#stations tr.late", (r) => r.length), 0);
    const [t0, t1] = await page.evaluate(() => window.scenarioView.graphSpan());
    assert.ok(t1 - t0 < 4 * 3600, `axis ${t0}-${t1}`);
    await page.close();
  });
});

// Records the box of every text and of every round symbol drawn on the
// page's canvases, in CSS pixels: window.drawnBoxes, by canvas.
function recordBoxes() {
  window.drawnBoxes = {};
  const P = CanvasRenderingContext2D.prototype, fillText = P.fillText, arc = P.arc;
  const of = (g) => (window.drawnBoxes[g.canvas.id] ||= { labels: [], symbols: [], w: g.canvas.clientWidth, h: g.canvas.clientHeight });
  const box = (g, x0, y0, x1, y1) => {
    const t = g.getTransform(), r = window.devicePixelRatio || 1;
    return [(t.a * x0 + t.e) / r, (t.d * y0 + t.f) / r, (t.a * x1 + t.e) / r, (t.d * y1 + t.f) / r];
  };
  P.fillText = function (text, x, y) {
    const m = this.measureText(text);
    if (String(text).trim()) of(this).labels.push([String(text), box(this, x - m.actualBoundingBoxLeft, y - m.actualBoundingBoxAscent, x + m.actualBoundingBoxRight, y + m.actualBoundingBoxDescent)]);
    return fillText.apply(this, arguments);
  };
  P.arc = function (x, y, radius) {
    if (radius <= 7) of(this).symbols.push(box(this, x - radius, y - radius, x + radius, y + radius));
    return arc.apply(this, arguments);
  };
}

// What is wrong with the boxes drawn: labels that overlap, labels crossed by
// a symbol, labels outside their canvas.
function boxFaults(drawn) {
  const faults = [];
  const cross = (a, b) => Math.min(a[2], b[2]) - Math.max(a[0], b[0]) > 0.5 && Math.min(a[3], b[3]) - Math.max(a[1], b[1]) > 0.5;
  for (const [id, { labels, symbols, w, h }] of Object.entries(drawn)) {
    for (let i = 0; i < labels.length; ++i) {
      const [t, b] = labels[i];
      if (b[0] < -0.5 || b[1] < -0.5 || b[2] > w + 0.5 || b[3] > h + 0.5) faults.push(`${id}: "${t}" clipped at ${b.map(Math.round)}`);
      for (let j = i + 1; j < labels.length; ++j) if (cross(b, labels[j][1])) faults.push(`${id}: "${t}" overlaps "${labels[j][0]}"`);
      for (const s of symbols) if (cross(b, s)) { faults.push(`${id}: "${t}" crossed by a symbol at ${s.map(Math.round)}`); break; }
    }
  }
  return faults;
}

describe("labels at every width", () => {
  let longLine = null;
  before(() => {
    const generator = path.join(path.dirname(path.dirname(scenario)), "bench/long_line_folder");
    if (!fs.existsSync(generator)) return;
    const folder = path.join(work, "long");
    execFileSync(generator, [folder], { stdio: "pipe" });
    longLine = writeHtml(folder, "long");
  });
  for (const width of [1366, 1600, 1920]) {
    test(`at ${width} px no label overlaps another, is crossed by a symbol or is clipped`, async () => {
      const pages = [["sample", "file://" + path.join(work, "sample.html")]];
      if (longLine) pages.push(["long line", "file://" + longLine]);
      for (const [name, url] of pages) {
        const page = await browser.newPage();
        await page.setViewport({ width, height: Math.round(width * 0.5625) });
        await page.evaluateOnNewDocument(recordBoxes);
        await page.goto(url, { waitUntil: "load" });
        await page.waitForFunction(() => window.scenarioView && window.scenarioView.loads > 0);
        const length = await page.evaluate(() => window.scenarioView.length());
        // The long line's run, a point every 50 m as calculated, is drawn
        // from where it bends: about 1,500 points of 20,000.
        if (name === "long line") assert.ok(await page.evaluate(() => window.scenarioView.runPoints()) < 3000);
        for (const [a, b] of [[0, length], [0.4 * length, 0.4 * length + 10000], [0.4 * length, 0.4 * length + 1500]]) {
          await page.evaluate((x, y) => { window.scenarioView.setRange(x, y); window.drawnBoxes = {}; }, a, b);
          await settle(page);
          const drawn = await page.evaluate(() => window.drawnBoxes);
          const faults = boxFaults(drawn);
          // The time axis never repeats a label, and every row of the panels
          // has its scale, right of it: two numbers (or left and right) each.
          const times = drawn.graph.labels.map(([t]) => t).filter((t) => /^\d\d:\d\d(:\d\d)?$/.test(t));
          assert.equal(new Set(times).size, times.length, times.join(" "));
          const scales = drawn.panels.labels.filter(([, box]) => box[0] > drawn.panels.w - 46);
          assert.ok(scales.length >= 10, scales.map(([t]) => t).join(" "));
          assert.deepEqual(faults.slice(0, 8), [], `${name}, ${Math.round(a)}-${Math.round(b)} m: ${faults.length} faults`);
          // Room is not bought by leaving labels out: on 10 km of the sample
          // every station's name and every signal's aspects are written.
          if (name === "sample" && b - a === 10000) {
            const texts = new Set(drawn.panels.labels.map(([t]) => t));
            const want = await page.evaluate((x, y) => [
              ...window.scenarioView.stationNames(x, y), ...window.scenarioView.signalAspects().filter(([p]) => p >= x && p <= y).map(([, t]) => t)], a, b);
            assert.ok(want.length > 3);
            assert.deepEqual(want.filter((t) => !texts.has(t)), [], `${width} px, ${a}-${b} m`);
          }
        }
        await page.close();
      }
    });
  }
});

// The server on a copy of the sample, and its address; files: the most files
// it may open.
async function startServer(folder, files = 0) {
  const command = files ? ["prlimit", "--nofile=" + files, scenario] : [scenario];
  const child = spawn(command[0], [...command.slice(1), "view", "--no-open", folder], { stdio: ["ignore", "pipe", "inherit"] });
  servers.push(child);
  const url = await new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\/[0-9a-f]{32}\//);
      if (m) resolve(m[0]);
    });
    child.on("exit", (code) => reject(new Error("scenario view ended with " + code + ": " + out)));
    setTimeout(() => reject(new Error("no address printed: " + out)), 10000);
  });
  return { child, url };
}

function request(url, headers = {}, method = "GET") {
  return new Promise((resolve, reject) => {
    // The path as written, without the normalising of a URL object.
    const [, port, rawPath] = url.match(/^http:\/\/127\.0\.0\.1:(\d+)(\/.*)$/);
    const req = http.request({ host: "127.0.0.1", port, path: rawPath, headers, method }, (res) => {
      let body = "";
      res.on("data", (c) => (body += c));
      res.on("end", () => resolve({ status: res.statusCode, body }));
    });
    req.setTimeout(5000, () => req.destroy(new Error("no answer within 5 s")));
    req.on("error", reject);
    req.end();
  });
}

describe("the server", () => {
  let server, folder, page;
  before(async () => {
    folder = copySample("live");
    server = await startServer(folder);
    page = await openPage(server.url);
  });
  after(async () => {
    if (page) await page.close();
    if (server && server.child.exitCode === null) server.child.kill("SIGTERM");
  });

  test("prints an address on the loopback with a token, and serves the page there", async () => {
    const r = await request(server.url);
    assert.equal(r.status, 200);
    assert.match(r.body, /<canvas id="plan"/);
    assert.equal((await request(server.url + "data")).status, 200);
  });

  test("refuses a wrong token, another Host and any other path", async () => {
    const u = new URL(server.url);
    const token = u.pathname.split("/")[1];
    const wrong = token.slice(0, -1) + (token.endsWith("0") ? "1" : "0");
    const cases = [
      [`http://127.0.0.1:${u.port}/${wrong}/data`, {}, 403],
      [`http://127.0.0.1:${u.port}/data`, {}, 403],
      [server.url + "data", { Host: `rebound.example:${u.port}` }, 403],
      [server.url + "data", { Host: `127.0.0.1:${Number(u.port) + 1}` }, 403],
      [server.url + "../../" + lineFile, {}, 404],
      [server.url + lineFile, {}, 404],
      [server.url + "%2e%2e/%2e%2e/etc/passwd", {}, 404],
    ];
    for (const [url, headers, status] of cases) {
      const r = await request(url, headers);
      assert.equal(r.status, status, url + " " + JSON.stringify(headers));
      assert.doesNotMatch(r.body, /<canvas|lunghezza|"objects"/);
    }
    assert.equal((await request(server.url + "data", { Host: `localhost:${u.port}` })).status, 200);
  });

  test("the place an editor posts is shown on the open page, the span kept", async () => {
    await page.evaluate(() => window.scenarioView.setRange(100000, 104000));
    await settle(page);
    const moves = await page.evaluate(() => window.scenarioView.moves);
    // Line 54 of the train description: the signal at 3500 m.
    const line = fs.readFileSync(path.join(folder, trainFile), "latin1").split("\n")[53];
    assert.match(line, /^segnale,\s+3500,/);
    assert.equal((await request(server.url + "go?file=1&line=54", {}, "POST")).status, 200);
    await page.waitForFunction((n) => window.scenarioView.moves > n, { timeout: 2000 }, moves);
    await settle(page);
    const [a, b] = await range(page);
    assert.ok(Math.abs((a + b) / 2 - 3500) < 1 && Math.abs(b - a - 4000) < 1, `${a} to ${b}`);
    // Read with GET, or from another host, it is refused.
    assert.equal((await request(server.url + "go?file=1&line=54")).status, 405);
    const u = new URL(server.url);
    const r = await request(server.url + "go?file=1&line=54", { Host: `rebound.example:${u.port}` }, "POST");
    assert.equal(r.status, 403);
  });

  test("an edited description shows on the open page within a second, the zoom kept", async () => {
    await page.evaluate(() => window.scenarioView.setRange(100000, 120000));
    await settle(page);
    const before = await range(page);
    const loads = await page.evaluate(() => window.scenarioView.loads);
    const file = path.join(folder, trainFile);
    // Saved in place as many editors save: emptied, then written in three
    // parts, each state held for half the server's look. The page must show
    // the whole file only, never the fault of one caught half saved.
    const text = Buffer.from(fs.readFileSync(file, "latin1").replace("VALMORA", "VALMORA NUOVA"), "latin1");
    const cuts = [0, 1, 2, 3].map((i) => Math.floor((i * text.length) / 3));
    const fd = fs.openSync(file, "w");
    for (let i = 0; i < 3; i++) {
      await new Promise((r) => setTimeout(r, 100));
      fs.writeSync(fd, text, cuts[i], cuts[i + 1] - cuts[i]);
    }
    fs.closeSync(fd);
    const start = Date.now();
    await page.waitForFunction((n) => window.scenarioView.loads > n, { timeout: 5000 }, loads);
    const took = Date.now() - start;
    const names = await page.$$eval("#stations tbody tr td:first-child", (tds) => tds.map((td) => td.textContent));
    assert.ok(names.includes("VALMORA NUOVA"), names.join(", "));
    assert.deepEqual(await range(page), before);
    assert.ok(took < 1500, `the page took ${took} ms`);
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await page.evaluate(() => window.scenarioView.loads), loads + 1, "a file caught half saved was shown");
  });

  test("a fault written into a description appears in the diagnostics", async () => {
    assert.equal(await page.$$eval("#diagnostics li.error", (l) => l.length), 0);
    const file = path.join(folder, trainFile);
    // A second signal in the cell of the one at 3,500 m.
    const text = fs.readFileSync(file, "latin1").replace(/(segnale,\s+3500,[^\r\n]*)(\r?\n)/, "$1$2segnale,     3500,   1,   1, 0, 0,   0,   1,   1, 0, 0,     0$2");
    fs.writeFileSync(file, text, "latin1");
    await page.waitForFunction(() => document.querySelectorAll("#diagnostics li.error").length > 0, { timeout: 5000 });
    const fault = await page.$eval("#diagnostics li.error", (li) => li.textContent);
    const line = linesOf(folder, trainFile, "segnale").filter(([, f]) => f[1] === "3500")[1][0];
    assert.match(fault, new RegExp(trainFile.replace(/[.]/g, "\\.") + ":" + line + "\\b"));
  });

  test("another line description copied into the folder is told on the page, and the route kept", async () => {
    const other = path.join(folder, "Altra_linea.txt");
    fs.copyFileSync(path.join(folder, lineFile), other);
    await page.waitForFunction(() => getComputedStyle(document.getElementById("notice")).display === "block", { timeout: 5000 });
    assert.match(await page.$eval("#notice", (e) => e.textContent), /Altra_linea\.txt.*showing route Arvena_Colmaggio, train R3417/);
    assert.equal(await page.$eval("#failure", (e) => getComputedStyle(e).display), "none");
    assert.equal(await page.$$eval("#stations tbody tr", (r) => r.length), 20);
    fs.rmSync(other);
    await page.waitForFunction(() => getComputedStyle(document.getElementById("notice")).display === "none", { timeout: 5000 });
  });

  test("a description gone while the server runs is told on the page, and its return is shown", async () => {
    const file = path.join(folder, lineFile), aside = file + ".moved";
    fs.renameSync(file, aside);
    await page.waitForFunction(() => getComputedStyle(document.getElementById("failure")).display === "block", { timeout: 5000 });
    assert.match(await page.$eval("#failure", (e) => e.textContent), /line description/);
    fs.renameSync(aside, file);
    await page.waitForFunction(() => getComputedStyle(document.getElementById("failure")).display === "none", { timeout: 5000 });
  });

  test("Ctrl-C ends it", async () => {
    const ended = new Promise((resolve) => server.child.on("exit", (code, signal) => resolve(signal || code)));
    server.child.kill("SIGINT");
    assert.equal(await ended, "SIGINT");
  });
});

// The processor time a process has used, in seconds.
function cpuSeconds(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, "utf8").replace(/^.*\) /, "").split(" ");
  return (Number(fields[11]) + Number(fields[12])) / 100;
}

// Sockets to port on the loopback, each open until closed; a promise of when
// the server closes each.
function openSockets(port, count, first = "") {
  return Array.from({ length: count }, () => {
    const socket = net.connect({ host: "127.0.0.1", port });
    socket.on("error", () => {});
    if (first) socket.on("connect", () => socket.write(first));
    socket.closedAt = new Promise((resolve) => socket.on("close", () => resolve(Date.now())));
    return socket;
  });
}

describe("the server under many idle connections", () => {
  let server;
  after(() => { if (server && server.child.exitCode === null) server.child.kill("SIGTERM"); });

  test("with 400 idle sockets and a limit of 200 files, the page is still served and the server does not spin", async () => {
    server = await startServer(copySample("idle"), 200);
    const port = new URL(server.url).port;
    const sockets = openSockets(port, 400);
    await new Promise((r) => setTimeout(r, 500));
    const cpu = cpuSeconds(server.child.pid);
    const start = Date.now();
    const page = await request(server.url);
    const data = await request(server.url + "data");
    const took = Date.now() - start;
    assert.equal(page.status, 200);
    assert.match(page.body, /<canvas id="plan"/);
    assert.equal(JSON.parse(data.body).stations.length, 20);
    assert.ok(took < 2000, `answered in ${took} ms`);
    await new Promise((r) => setTimeout(r, 1000));
    const used = cpuSeconds(server.child.pid) - cpu;
    assert.ok(used < 0.5, `the server used ${used} s of processor in ${(Date.now() - start) / 1000} s`);
    for (const s of sockets) s.destroy();
  });

  test("closes a connection that sends nothing, and one whose header never ends, within seconds", async () => {
    const port = new URL(server.url).port;
    const start = Date.now();
    const [idle] = openSockets(port, 1);
    const [slow] = openSockets(port, 1, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    const closed = await Promise.all([idle.closedAt, slow.closedAt]);
    for (const at of closed) assert.ok(at - start < 8000, `closed after ${at - start} ms`);
    assert.equal((await request(server.url)).status, 200);
  });
});
