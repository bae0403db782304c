"use strict";
// The page of "scenario view": the ground plan, the panels along the track,
// the time-distance graph, the timetable and check's diagnostics of one
// compiled scenario. Everything is drawn on canvases from the data document,
// and only what falls in view, thinned to the pixels it covers.
(() => {
  const $ = (id) => document.getElementById(id);
  const colour = {
    track: "#333", station: "#1f4e9a", signal: "#d62728", board: "#ff7f0e", sign: "#2ca02c",
    abatement: "#8e44ad", slowdown: "#e45756", mountain: "#c8b68e", speed: "#1f77b4",
    gradient: "#8c564b", elevation: "#5b7f3a", adhesion: "#2ca02c", curve: "#7f5fbf",
    error: "#b00020", warning: "#d08000", cursor: "#e0a000", grid: "#e6e9ee", label: "#555",
  };
  const kind = { signal: 1, slowdownEnd: 2, slowdownStart: 3, warning: 4, preWarning: 5,
    board: 6, stationMark: 10, mountainMark: 11, abatement: 12, abatementNoValue: 13, sign: 14 };

  let data = null;  // the document as sent
  let model = null; // what is worked out from it once
  const view = { cx: 0, cy: 0, scale: 1, d0: 0, d1: 1, cursor: null, placed: false, selected: null };
  let planHits = [];
  let panelHits = [];
  let panelRows = [];
  let graphFlags = [];  // the stations flagged on the graph as drawn last

  // ---- Numbers and words ----

  const grouped = (n) => Math.round(n).toString().replace(/\B(?=(\d{3})+(?!\d))/g, "\u2009");
  const metres = (n) => grouped(n) + " m";
  function kmPlusM(m) {
    const sign = m < 0 ? "-" : "";
    const a = Math.abs(Math.round(m));
    return sign + Math.floor(a / 1000) + "+" + String(a % 1000).padStart(3, "0");
  }
  function clock(seconds) {
    const s = Math.round(seconds);
    const h = Math.floor(s / 3600), m = Math.floor(s / 60) % 60, r = s % 60;
    return String(h).padStart(2, "0") + ":" + String(m).padStart(2, "0") + ":" + String(r).padStart(2, "0");
  }
  function duration(seconds) {
    const s = Math.round(seconds);
    return Math.floor(s / 60) + " min " + String(s % 60).padStart(2, "0") + " s";
  }
  function niceStep(v) {
    if (v <= 0) return 1;
    const p = Math.pow(10, Math.floor(Math.log10(v)));
    const f = v / p;
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * p;
  }
  const escapeHtml = (t) => String(t).replace(/[&<>"]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" })[c]);

  // The last index i with list[i] <= v (by key), or -1.
  function lastAtOrBefore(list, v, key) {
    let lo = 0, hi = list.length - 1, found = -1;
    while (lo <= hi) {
      const mid = (lo + hi) >> 1;
      if (key(list[mid]) <= v) { found = mid; lo = mid + 1; } else { hi = mid - 1; }
    }
    return found;
  }

  // A value that holds from each start to the next: [[start, value], ...].
  class Steps {
    constructor(runs, end) {
      this.starts = runs.map((r) => r[0]);
      this.values = runs.map((r) => r[1]);
      this.end = end;
    }
    index(p) { return Math.max(0, lastAtOrBefore(this.starts, p, (s) => s)); }
    at(p) { return this.values.length ? this.values[this.index(p)] : 0; }
    stop(i) { return i + 1 < this.starts.length ? this.starts[i + 1] : this.end; }
  }

  // ---- The model worked out from the data ----

  function buildModel(d) {
    const m = { length: Math.max(d.length || 0, 50) };
    const px = d.plan ? d.plan.x : [], py = d.plan ? d.plan.y : [];
    const n = px.length;
    m.pm = Float64Array.from(d.plan ? d.plan.m : []);
    m.px = new Float64Array(n);
    m.py = new Float64Array(n);
    // Turned so that the line runs from its start on the left to its end on
    // the right, as long as it does not come back near its start.
    let c = 1, s = 0;
    if (n > 1) {
      const dx = px[n - 1] - px[0], dy = py[n - 1] - py[0];
      if (Math.hypot(dx, dy) > 0.1 * m.length) { const a = Math.atan2(dy, dx); c = Math.cos(a); s = Math.sin(a); }
    }
    for (let k = 0; k < n; ++k) {
      const x = px[k] - px[0], y = py[k] - py[0];
      m.px[k] = x * c + y * s;
      m.py[k] = -x * s + y * c;
    }
    m.chunks = [];
    for (let a = 0; a < n - 1; a += 64) {
      const b = Math.min(n - 1, a + 64);
      let x0 = Infinity, x1 = -Infinity, y0 = Infinity, y1 = -Infinity;
      for (let k = a; k <= b; ++k) {
        x0 = Math.min(x0, m.px[k]); x1 = Math.max(x1, m.px[k]);
        y0 = Math.min(y0, m.py[k]); y1 = Math.max(y1, m.py[k]);
      }
      m.chunks.push({ a, b, x0, x1, y0, y1 });
    }
    m.speed = new Steps(d.speed || [], m.length);
    m.gradient = new Steps(d.gradient || [], m.length);
    m.adhesion = new Steps(d.adhesion || [], m.length);
    m.mountain = new Steps(d.mountain || [], m.length);
    m.radius = new Steps(d.plan ? d.plan.radius : [], m.length);
    // Heights from the gradients (per mille), from 0 at the start.
    m.heights = [];
    let h = 0;
    for (let i = 0; i < m.gradient.starts.length; ++i) {
      m.heights.push(h);
      h += (m.gradient.values[i] / 1000) * (m.gradient.stop(i) - m.gradient.starts[i]);
    }
    m.objects = (d.objects || []).slice().sort((a, b) => a.p - b.p);
    m.stations = (d.stations || []).slice().sort((a, b) => a.p - b.p);
    m.boards = m.objects.filter((o) => o.kind === kind.board);
    for (const cat of ["a", "b", "c"]) {
      m["line_" + cat] = new Steps(m.boards.map((o) => [o.p, o.values[cat].left_kmh]), m.length);
    }
    m.slowdowns = [];
    for (const o of m.objects) {
      if (o.kind !== kind.slowdownStart) continue;
      const end = m.objects.find((e) => e.kind === kind.slowdownEnd && e.p > o.p);
      m.slowdowns.push({ start: o, end: end ? end.p : o.p + 50 });
    }
    m.chainages = (d.chainages || []).slice().sort((a, b) => a.start - b.start);
    m.diagnostics = d.diagnostics || [];
    m.timed = timetable(m);
    return m;
  }

  // Where each placed thing and station stands on the plan, worked out once.
  function placeOnPlan(m) {
    for (const o of m.objects.concat(m.stations)) [o.wx, o.wy] = planPoint(o.p);
  }

  function chainageAt(p) {
    const defs = model.chainages;
    const i = lastAtOrBefore(defs, p, (c) => c.start);
    if (i < 0) return p;
    const c = defs[i];
    return c.falling ? c.chainage - (p - c.start) : c.chainage + (p - c.start);
  }

  // The least time from a to b with the speed limit held exactly over every
  // cell: no acceleration, no braking, no stop.
  function leastTime(m, a, b) {
    let t = 0;
    for (let i = m.speed.index(a); i < m.speed.starts.length && m.speed.starts[i] < b; ++i) {
      const from = Math.max(a, m.speed.starts[i]), to = Math.min(b, m.speed.stop(i));
      t += (to - from) / (Math.max(m.speed.values[i], 5) / 3.6);
    }
    return t;
  }

  // The timetable's stations in order with the least times between them; a
  // station whose time comes before the previous one's plus the least time
  // cannot be met.
  function timetable(m) {
    const rows = m.stations.map((s) => ({ station: s, least: null, late: false }));
    for (let i = 1; i < rows.length; ++i) {
      const a = rows[i - 1].station, b = rows[i].station;
      rows[i].least = leastTime(m, a.p, b.p);
      rows[i].late = b.time - a.time < rows[i].least - 0.5;
    }
    return rows;
  }

  // ---- Positions on the plan ----

  function planPoint(p) {
    const pm = model.pm, n = pm.length;
    if (n === 0) return [0, 0];
    const i = Math.max(0, Math.min(n - 2, lastAtOrBefore(pm, p, (v) => v)));
    if (n === 1) return [model.px[0], model.py[0]];
    const f = Math.max(0, Math.min(1, (p - pm[i]) / Math.max(pm[i + 1] - pm[i], 1e-9)));
    return [model.px[i] + f * (model.px[i + 1] - model.px[i]), model.py[i] + f * (model.py[i + 1] - model.py[i])];
  }

  const planCanvas = $("plan"), panelCanvas = $("panels"), graphCanvas = $("graph");

  function size(canvas) {
    const r = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(r.width * ratio)), h = Math.max(1, Math.round(r.height * ratio));
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
    const g = canvas.getContext("2d");
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    return { g, w: r.width, h: r.height };
  }

  // The plan's size on the page, looked up once for each drawing or event:
  // asking the page for it at every point would cost a layout each time.
  let planBox = { width: 1, height: 1, left: 0, top: 0 };
  const measurePlan = () => { planBox = planCanvas.getBoundingClientRect(); return planBox; };
  function toScreen(x, y) {
    return [(x - view.cx) * view.scale + planBox.width / 2, planBox.height / 2 - (y - view.cy) * view.scale];
  }
  function toWorld(sx, sy) {
    return [(sx - planBox.width / 2) / view.scale + view.cx, view.cy - (sy - planBox.height / 2) / view.scale];
  }

  // The plan fitted to the stretch from a to b.
  function fitPlan(a, b) {
    const r = measurePlan();
    let x0 = Infinity, x1 = -Infinity, y0 = Infinity, y1 = -Infinity;
    const take = ([x, y]) => { x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y); };
    take(planPoint(a)); take(planPoint(b));
    const pm = model.pm;
    for (let k = Math.max(0, lastAtOrBefore(pm, a, (v) => v)); k < pm.length && pm[k] <= b; ++k) take([model.px[k], model.py[k]]);
    view.cx = (x0 + x1) / 2;
    view.cy = (y0 + y1) / 2;
    view.scale = 0.9 * Math.min(r.width / Math.max(x1 - x0, 20), r.height / Math.max(y1 - y0, 20));
  }

  // The stretch of line that the plan shows: from the first to the last
  // point inside it.
  function planStretch() {
    const r = measurePlan();
    const [wx0, wy1] = toWorld(0, 0), [wx1, wy0] = toWorld(r.width, r.height);
    let a = Infinity, b = -Infinity;
    for (const c of model.chunks) {
      if (c.x1 < wx0 || c.x0 > wx1 || c.y1 < wy0 || c.y0 > wy1) continue;
      for (let k = c.a; k <= c.b; ++k) {
        const x = model.px[k], y = model.py[k];
        if (x >= wx0 && x <= wx1 && y >= wy0 && y <= wy1) { a = Math.min(a, model.pm[k]); b = Math.max(b, model.pm[k]); }
      }
    }
    if (a === Infinity) return null;
    if (b - a < 100) { const mid = (a + b) / 2; a = mid - 50; b = mid + 50; }
    return [Math.max(0, a), Math.min(model.length, b)];
  }

  // ---- Labels that never overlap ----

  class LabelSpace {
    constructor() { this.grid = new Map(); }
    keys(x, y, w, h) {
      const out = [];
      for (let gx = Math.floor(x / 80); gx <= Math.floor((x + w) / 80); ++gx)
        for (let gy = Math.floor(y / 40); gy <= Math.floor((y + h) / 40); ++gy) out.push(gx + "," + gy);
      return out;
    }
    take(x, y, w, h) {
      const keys = this.keys(x, y, w, h);
      for (const k of keys) for (const b of this.grid.get(k) || [])
        if (x < b[0] + b[2] && b[0] < x + w && y < b[1] + b[3] && b[1] < y + h) return false;
      for (const k of keys) { if (!this.grid.has(k)) this.grid.set(k, []); this.grid.get(k).push([x, y, w, h]); }
      return true;
    }
  }

  // The width of a text in the canvas's font, measured once.
  const widths = new Map();
  function textWidth(g, text) {
    const key = g.font + "\u0000" + text;
    let w = widths.get(key);
    if (w === undefined) { w = g.measureText(text).width; widths.set(key, w); }
    return w;
  }

  // A label at one of four places around (x, y), the first that is free.
  function placeLabel(g, space, text, x, y, gap, bounds) {
    const w = textWidth(g, text), h = 12;
    const places = [[gap, -gap - h], [gap, gap], [-gap - w, -gap - h], [-gap - w, gap]];
    for (const [dx, dy] of places) {
      const lx = x + dx, ly = y + dy;
      if (bounds && (lx < 0 || ly < 0 || lx + w > bounds.w || ly + h > bounds.h)) continue;
      if (space.take(lx - 1, ly - 1, w + 2, h + 2)) { g.fillText(text, lx, ly + h - 2); return true; }
    }
    return false;
  }

  // ---- The ground plan ----

  const symbolKinds = new Set([kind.signal, kind.board, kind.sign, kind.abatement, kind.abatementNoValue,
    kind.slowdownStart, kind.slowdownEnd, kind.warning, kind.preWarning]);

  // Adds the symbol of a placed thing to the current path, with its colour.
  function symbol(g, o, x, y) {
    switch (o.kind) {
      case kind.signal:
        g.fillStyle = colour.signal; g.moveTo(x + 3.5, y); g.arc(x, y, 3.5, 0, 7); break;
      case kind.board:
        g.fillStyle = colour.board; g.rect(x - 3.5, y - 3.5, 7, 7); break;
      case kind.sign:
        g.fillStyle = colour.sign; g.moveTo(x, y - 5); g.lineTo(x + 5, y); g.lineTo(x, y + 5); g.lineTo(x - 5, y); g.closePath(); break;
      case kind.abatement: case kind.abatementNoValue:
        g.fillStyle = colour.abatement; g.moveTo(x, y - 5); g.lineTo(x + 4.5, y + 3.5); g.lineTo(x - 4.5, y + 3.5); g.closePath(); break;
      case kind.slowdownStart: case kind.slowdownEnd:
        g.strokeStyle = colour.slowdown; g.lineWidth = 3; g.moveTo(x - 5, y - 5); g.lineTo(x + 5, y + 5); break;
      default:
        g.strokeStyle = colour.slowdown; g.lineWidth = 1.5; g.moveTo(x + 3.5, y); g.arc(x, y, 3.5, 0, 7); break;
    }
  }

  function shortLabel(o) {
    const v = o.values || {};
    switch (o.kind) {
      case kind.signal: return "signal " + kmPlusM(chainageAt(o.p));
      case kind.board: return v.a ? String(v.a.left_kmh) : "";
      case kind.sign: return v.name ? v.name.replace(/\)\(/g, " ").replace(/[()]/g, "") : "sign board";
      case kind.abatement: return "abatement " + (v.speed_kmh ?? "") + " km/h";
      case kind.abatementNoValue: return "abatement";
      case kind.slowdownStart: return "slowdown " + (v.speed_kmh ?? "") + " km/h";
      case kind.slowdownEnd: return "slowdown end";
      case kind.warning: return "warning";
      default: return "";
    }
  }

  function drawPlan() {
    measurePlan();
    const { g, w, h } = size(planCanvas);
    g.clearRect(0, 0, w, h);
    planHits = [];
    if (!model || model.pm.length < 2) { g.fillStyle = "#888"; g.fillText("no ground plan", 10, 20); return; }
    const [wx0, wy1] = toWorld(-10, -10), [wx1, wy0] = toWorld(w + 10, h + 10);
    const visible = (x, y) => x >= wx0 && x <= wx1 && y >= wy0 && y <= wy1;
    // The track: only the chunks in view, and of their points only those a
    // pixel or more from the last one drawn.
    g.strokeStyle = colour.track; g.lineWidth = 2; g.lineJoin = "round";
    g.beginPath();
    let drawn = 0, open = false, lx = 0, ly = 0;
    for (const c of model.chunks) {
      if (c.x1 < wx0 || c.x0 > wx1 || c.y1 < wy0 || c.y0 > wy1) { open = false; continue; }
      for (let k = c.a; k <= c.b; ++k) {
        const [sx, sy] = toScreen(model.px[k], model.py[k]);
        if (!open) { g.moveTo(sx, sy); open = true; lx = sx; ly = sy; ++drawn; continue; }
        if (Math.abs(sx - lx) + Math.abs(sy - ly) < 1 && k !== c.b) continue;
        g.lineTo(sx, sy); lx = sx; ly = sy; ++drawn;
      }
    }
    g.stroke();
    view.planPointsDrawn = drawn;

    const space = new LabelSpace();
    g.font = "11px system-ui, sans-serif";
    // Stations first: their labels have the first claim on the space.
    const stationPlaces = [];
    for (const s of model.stations) {
      const x = s.wx, y = s.wy;
      if (!visible(x, y)) continue;
      const [sx, sy] = toScreen(x, y);
      space.take(sx - 5, sy - 5, 10, 10);
      stationPlaces.push([s, sx, sy]);
    }
    // The symbols, one for each few pixels of each kind.
    const taken = new Set();
    const shown = [];
    for (const o of model.objects) {
      if (!visible(o.wx, o.wy) || !symbolKinds.has(o.kind)) continue;
      const [sx, sy] = toScreen(o.wx, o.wy);
      const key = o.kind * 1e8 + Math.round(sx / 5) * 1e4 + Math.round(sy / 5);
      if (taken.has(key)) continue;
      taken.add(key);
      shown.push([o, sx, sy]);
      planHits.push({ x: sx, y: sy, item: { object: o } });
    }
    // One path for each kind of symbol.
    for (const k of symbolKinds) {
      g.beginPath();
      let any = false;
      for (const [o, sx, sy] of shown) if (o.kind === k) { symbol(g, o, sx, sy); any = true; }
      if (!any) continue;
      if (k === kind.slowdownStart || k === kind.slowdownEnd || k === kind.warning || k === kind.preWarning) g.stroke(); else g.fill();
    }
    for (const [s, sx, sy] of stationPlaces) {
      g.beginPath(); g.fillStyle = colour.station; g.strokeStyle = "#fff"; g.lineWidth = 1.5;
      g.arc(sx, sy, 5.5, 0, 7); g.fill(); g.stroke();
      planHits.push({ x: sx, y: sy, item: { station: s } });
    }
    g.font = "bold 12px system-ui, sans-serif"; g.fillStyle = colour.station;
    for (const [s, sx, sy] of stationPlaces) placeLabel(g, space, s.name, sx, sy, 7, { w, h });
    g.font = "10px system-ui, sans-serif";
    const order = [kind.slowdownStart, kind.board, kind.signal, kind.abatement, kind.abatementNoValue, kind.sign];
    // Labels while they fit; a kind whose labels keep failing is given up,
    // so that a crowded view costs no more than a sparse one.
    let labels = 0;
    for (const k of order) {
      let misses = 0;
      for (const [o, sx, sy] of shown) {
        if (o.kind !== k || labels > 300 || misses > 60) continue;
        if (o.label === undefined) o.label = shortLabel(o);
        g.fillStyle = k === kind.board ? "#b35900" : k === kind.signal ? "#a01010" : k === kind.sign ? "#1d6e1d" : "#6c2a8a";
        if (placeLabel(g, space, o.label, sx, sy, 5, { w, h })) ++labels; else ++misses;
      }
    }
    // check's marks.
    for (const d of model.diagnostics) {
      if (d.position == null) continue;
      const [x, y] = planPoint(d.position);
      if (!visible(x, y)) continue;
      const [sx, sy] = toScreen(x, y);
      g.beginPath(); g.strokeStyle = d.severity === "error" ? colour.error : colour.warning; g.lineWidth = 2;
      g.arc(sx, sy, 9, 0, 7); g.stroke();
      planHits.push({ x: sx, y: sy, item: { diagnostic: d } });
    }
    if (view.cursor != null) {
      const [sx, sy] = toScreen(...planPoint(view.cursor));
      g.beginPath(); g.strokeStyle = colour.cursor; g.lineWidth = 3; g.arc(sx, sy, 7, 0, 7); g.stroke();
    }
    scaleBar(g, h);
  }

  function scaleBar(g, h) {
    const m = niceStep(120 / view.scale);
    const bar = m * view.scale, x = 12, y = h - 22;
    g.strokeStyle = "#333"; g.lineWidth = 2;
    g.beginPath(); g.moveTo(x, y); g.lineTo(x + bar, y); g.moveTo(x, y - 4); g.lineTo(x, y + 4); g.moveTo(x + bar, y - 4); g.lineTo(x + bar, y + 4); g.stroke();
    g.fillStyle = "#333"; g.font = "11px system-ui, sans-serif";
    g.fillText(m >= 1000 ? m / 1000 + " km" : m + " m", x + bar + 6, y + 4);
  }

  // ---- The panels along the track ----

  const left = 118, right = 46;
  const rowSpecs = [
    { id: "stations", label: "stations", weight: 0.9 },
    { id: "speed", label: "speed limit\nkm/h", weight: 2.2 },
    { id: "gradient", label: "gradient\n\u2030", weight: 1.4 },
    { id: "elevation", label: "elevation\nm", weight: 1.3 },
    { id: "curve", label: "curves\nradius m", weight: 1.1 },
    { id: "adhesion", label: "adhesion\n%", weight: 0.9 },
    { id: "slowdowns", label: "slowdowns\nmountains", weight: 1.1 },
    { id: "signals", label: "signals\naspects", weight: 1.0 },
    { id: "axis", label: "position\nchainage", weight: 0.9 },
  ];

  // The left end of a text of width tw moved, if need be, to stand within the panels.
  const inside = (x, tw, w) => Math.max(left + 1, Math.min(w - right - tw - 1, x));
  const xOf = (p, w) => left + ((p - view.d0) / (view.d1 - view.d0)) * (w - left - right);
  const pOf = (x, w) => view.d0 + ((x - left) / (w - left - right)) * (view.d1 - view.d0);

  // A step line of steps between low and high in row; where there are more
  // steps than pixels, each pixel column shows the least and the most.
  function drawSteps(g, row, w, steps, low, high, style, width) {
    const yOf = (v) => row.top + row.h - 4 - ((Math.min(Math.max(v, low), high) - low) / (high - low || 1)) * (row.h - 8);
    const first = steps.index(view.d0);
    let last = first;
    while (last < steps.starts.length && steps.starts[last] < view.d1) ++last;
    g.strokeStyle = style; g.lineWidth = width || 1.5;
    g.beginPath();
    if (last - first > (w - left - right) / 2) {
      for (let x = left; x < w - right; ++x) {
        const a = steps.index(pOf(x, w)), b = steps.index(pOf(x + 1, w));
        let lo = Infinity, hi = -Infinity;
        for (let i = a; i <= b; ++i) { lo = Math.min(lo, steps.values[i]); hi = Math.max(hi, steps.values[i]); }
        g.moveTo(x + 0.5, yOf(lo)); g.lineTo(x + 0.5, yOf(hi) - 0.5);
      }
    } else {
      for (let i = first; i < last; ++i) {
        const x0 = Math.max(left, xOf(steps.starts[i], w)), x1 = Math.min(w - right, xOf(steps.stop(i), w));
        const y = yOf(steps.values[i]);
        if (i === first) g.moveTo(x0, y); else g.lineTo(x0, y);
        g.lineTo(x1, y);
      }
    }
    g.stroke();
    return yOf;
  }

  function visibleRange(steps) {
    let lo = Infinity, hi = -Infinity;
    for (let i = steps.index(view.d0); i < steps.starts.length && steps.starts[i] < view.d1; ++i) {
      lo = Math.min(lo, steps.values[i]); hi = Math.max(hi, steps.values[i]);
    }
    return lo === Infinity ? [0, 1] : [lo, hi];
  }

  function objectsInView(filter) {
    const list = model.objects;
    const out = [];
    for (let i = Math.max(0, lastAtOrBefore(list, view.d0, (o) => o.p)); i < list.length && list[i].p <= view.d1; ++i) {
      if (list[i].p >= view.d0 && filter(list[i])) out.push(list[i]);
    }
    return out;
  }

  function rowFrame(g, row, w) {
    g.fillStyle = "#fbfcfd"; g.fillRect(left, row.top, w - left - right, row.h);
    g.strokeStyle = "#d5dbe2"; g.lineWidth = 1; g.strokeRect(left + 0.5, row.top + 0.5, w - left - right - 1, row.h - 1);
    rowLabel(g, row);
  }

  function rowLabel(g, row) {
    g.fillStyle = "#333"; g.font = "11px system-ui, sans-serif"; g.textAlign = "right";
    const lines = row.label.split("\n");
    lines.forEach((t, i) => g.fillText(t, left - 8, row.top + row.h / 2 + 4 + (i - (lines.length - 1) / 2) * 13));
    g.textAlign = "left";
  }

  function scaleText(g, row, w, low, high) {
    g.fillStyle = "#666"; g.font = "9px system-ui, sans-serif";
    g.fillText(String(Math.round(high)), w - right + 3, row.top + 9);
    g.fillText(String(Math.round(low)), w - right + 3, row.top + row.h - 2);
  }

  function drawPanels() {
    const { g, w, h } = size(panelCanvas);
    g.clearRect(0, 0, w, h);
    panelHits = [];
    if (!model) return;
    const total = rowSpecs.reduce((a, r) => a + r.weight, 0);
    let top = 4;
    panelRows = rowSpecs.map((r) => { const row = { ...r, top, h: ((h - 8) * r.weight) / total - 3 }; top += row.h + 3; return row; });
    const rows = Object.fromEntries(panelRows.map((r) => [r.id, r]));
    for (const row of panelRows) if (row.id !== "axis") rowFrame(g, row, w);
    const space = new LabelSpace();
    g.save();
    g.beginPath(); g.rect(left, 0, w - left - right, h); g.clip();
    gridLines(g, w, h);
    stationRow(g, rows.stations, w, space);
    speedRow(g, rows.speed, w, space);
    gradientRow(g, rows.gradient, w, space);
    elevationRow(g, rows.elevation, w);
    curveRow(g, rows.curve, w, space);
    const [, amax] = visibleRange(model.adhesion);
    drawSteps(g, rows.adhesion, w, model.adhesion, 0, Math.max(100, amax), colour.adhesion);
    slowdownRow(g, rows.slowdowns, w, space);
    signalRow(g, rows.signals, w, space);
    diagnosticMarks(g, w, h);
    if (view.cursor != null && view.cursor >= view.d0 && view.cursor <= view.d1) {
      const x = xOf(view.cursor, w);
      g.strokeStyle = colour.cursor; g.lineWidth = 1.5; g.beginPath(); g.moveTo(x, 0); g.lineTo(x, rows.axis.top); g.stroke();
    }
    g.restore();
    scaleText(g, rows.adhesion, w, 0, Math.max(100, amax));
    axisRow(g, rows.axis, w);
    rowLabel(g, { ...rows.axis, top: rows.axis.top + 4, h: 24 });
    $("range").textContent = metres(view.d0) + " \u2013 " + metres(view.d1);
  }

  function gridLines(g, w, h) {
    const step = niceStep((view.d1 - view.d0) / 10);
    g.strokeStyle = colour.grid; g.lineWidth = 1; g.beginPath();
    for (let d = Math.ceil(view.d0 / step) * step; d <= view.d1; d += step) { const x = Math.round(xOf(d, w)) + 0.5; g.moveTo(x, 0); g.lineTo(x, h); }
    g.stroke();
  }

  function stationRow(g, row, w, space) {
    g.font = "bold 11px system-ui, sans-serif";
    for (const s of model.stations) {
      if (s.p < view.d0 || s.p > view.d1) continue;
      const x = xOf(s.p, w);
      g.strokeStyle = "#9ab"; g.setLineDash([3, 3]); g.beginPath(); g.moveTo(x, row.top); g.lineTo(x, row.top + 2000); g.stroke(); g.setLineDash([]);
      g.fillStyle = colour.station; g.beginPath(); g.arc(x, row.top + row.h - 7, 4.5, 0, 7); g.fill();
      panelHits.push({ x, y: row.top + row.h - 7, item: { station: s } });
      const tw = textWidth(g, s.name);
      const lx = inside(x - tw / 2, tw, w);
      for (const ly of [row.top + 3, row.top + 16]) {
        if (space.take(lx - 2, ly, tw + 4, 12)) { g.fillText(s.name, lx, ly + 10); break; }
      }
    }
  }

  function speedRow(g, row, w, space) {
    let top = 50;
    const [, vmax] = visibleRange(model.speed);
    top = Math.max(top, vmax);
    const boards = objectsInView((o) => o.kind === kind.board);
    for (const o of boards) top = Math.max(top, o.values.a.left_kmh, o.values.c.left_kmh);
    top = Math.ceil(top / 50) * 50;
    const dashes = { a: [2, 2], b: [6, 3], c: [10, 3] };
    for (const cat of ["a", "b", "c"]) {
      g.setLineDash(dashes[cat]);
      drawSteps(g, row, w, model["line_" + cat], 0, top, "rgba(255,127,14,0.75)", 1.2);
    }
    g.setLineDash([]);
    const yOf = drawSteps(g, row, w, model.speed, 0, top, colour.speed, 2);
    g.font = "9px system-ui, sans-serif";
    let lastX = -1e9, misses = 0;
    for (const o of boards) {
      const x = xOf(o.p, w), y = yOf(o.values.a.left_kmh);
      if (x - lastX < 3) continue;
      lastX = x;
      g.fillStyle = colour.board; g.beginPath(); g.moveTo(x, y); g.lineTo(x - 4, y - 7); g.lineTo(x + 4, y - 7); g.fill();
      panelHits.push({ x, y: y - 4, item: { object: o } });
      if (misses > 60) continue;
      const t = o.values.a.left_kmh + "/" + o.values.b.left_kmh + "/" + o.values.c.left_kmh;
      const tw = textWidth(g, t), lx = inside(x - tw / 2, tw, w);
      if (space.take(lx, y - 19, tw, 11)) { g.fillStyle = "#b35900"; g.fillText(t, lx, y - 10); } else ++misses;
    }
    // The train's limit where it changes.
    g.fillStyle = colour.speed;
    for (let i = model.speed.index(view.d0); i < model.speed.starts.length && model.speed.starts[i] < view.d1; ++i) {
      const x = Math.max(left + 2, xOf(model.speed.starts[i], w) + 2), y = yOf(model.speed.values[i]) + 11;
      const t = String(model.speed.values[i]), tw = textWidth(g, t);
      if (space.take(x, y - 9, tw, 10)) g.fillText(t, x, y);
    }
    g.fillStyle = "#555";
    g.fillText("\u2014 train's limit in force   \u2504 line speed of the boards, ranks a b c", left + 6, row.top + row.h - 4);
    scaleText(g, row, w, 0, top);
  }

  function gradientRow(g, row, w, space) {
    const [lo, hi] = visibleRange(model.gradient);
    const most = Math.max(5, Math.ceil(Math.max(Math.abs(lo), Math.abs(hi)) / 5) * 5);
    const mid = row.top + row.h / 2;
    g.strokeStyle = "#bbb"; g.setLineDash([4, 3]); g.beginPath(); g.moveTo(left, mid); g.lineTo(w - right, mid); g.stroke(); g.setLineDash([]);
    const yOf = drawSteps(g, row, w, model.gradient, -most, most, colour.gradient, 1.8);
    g.font = "10px system-ui, sans-serif"; g.fillStyle = colour.gradient;
    for (let i = model.gradient.index(view.d0); i < model.gradient.starts.length && model.gradient.starts[i] < view.d1; ++i) {
      const x0 = Math.max(left, xOf(model.gradient.starts[i], w)), x1 = Math.min(w - right, xOf(model.gradient.stop(i), w));
      if (x1 - x0 < 12) continue;
      const v = model.gradient.values[i], t = (v > 0 ? "+" : "") + v;
      const tw = textWidth(g, t);
      if (x1 - x0 < tw + 4) continue;
      const y = v >= 0 ? yOf(v) - 3 : yOf(v) + 11;
      if (space.take((x0 + x1 - tw) / 2, y - 9, tw, 10)) g.fillText(t, (x0 + x1 - tw) / 2, y);
    }
    scaleText(g, row, w, -most, most);
  }

  function heightAt(p) {
    const i = model.gradient.index(p);
    if (!model.heights.length) return 0;
    return model.heights[i] + (model.gradient.values[i] / 1000) * (p - model.gradient.starts[i]);
  }

  function elevationRow(g, row, w) {
    const n = Math.max(2, Math.floor(w - left - right));
    const hs = [];
    let lo = Infinity, hi = -Infinity;
    for (let k = 0; k <= n; ++k) { const v = heightAt(view.d0 + ((view.d1 - view.d0) * k) / n); hs.push(v); lo = Math.min(lo, v); hi = Math.max(hi, v); }
    if (hi - lo < 10) { hi += 5; lo -= 5; }
    const yOf = (v) => row.top + row.h - 4 - ((v - lo) / (hi - lo)) * (row.h - 8);
    g.beginPath(); g.moveTo(left, row.top + row.h);
    hs.forEach((v, k) => g.lineTo(left + k, yOf(v)));
    g.lineTo(left + n, row.top + row.h); g.closePath();
    g.fillStyle = "rgba(91,127,58,0.18)"; g.fill();
    g.beginPath(); hs.forEach((v, k) => (k ? g.lineTo(left + k, yOf(v)) : g.moveTo(left, yOf(v))));
    g.strokeStyle = colour.elevation; g.lineWidth = 1.5; g.stroke();
    scaleText(g, row, w, lo, hi);
  }

  function curveRow(g, row, w, space) {
    const mid = row.top + row.h / 2, r = model.radius;
    g.strokeStyle = "#ccc"; g.beginPath(); g.moveTo(left, mid); g.lineTo(w - right, mid); g.stroke();
    g.font = "9px system-ui, sans-serif";
    for (let i = r.index(view.d0); i < r.starts.length && r.starts[i] < view.d1; ++i) {
      const v = r.values[i];
      if (!v) continue;
      const x0 = Math.max(left, xOf(r.starts[i], w)), x1 = Math.min(w - right, xOf(r.stop(i), w));
      const k = Math.min(1, 300 / Math.abs(v));
      const bar = (k * (row.h / 2 - 3)) * Math.sign(v);
      g.fillStyle = colour.curve; g.fillRect(x0, bar > 0 ? mid - bar : mid, Math.max(1, x1 - x0), Math.abs(bar));
      if (x1 - x0 <= 4) continue;
      const t = "R " + Math.abs(v), tw = textWidth(g, t);
      const y = bar > 0 ? mid + 10 : mid - 3;
      if (space.take((x0 + x1 - tw) / 2, y - 9, tw, 10)) { g.fillStyle = "#553d99"; g.fillText(t, (x0 + x1 - tw) / 2, y); }
    }
    g.fillStyle = "#888"; g.fillText("left", w - right + 3, row.top + 10); g.fillText("right", w - right + 3, row.top + row.h - 3);
  }

  function slowdownRow(g, row, w, space) {
    const mt = model.mountain;
    g.font = "9px system-ui, sans-serif";
    for (let i = mt.index(view.d0); i < mt.starts.length && mt.starts[i] < view.d1; ++i) {
      if (!mt.values[i]) continue;
      const x0 = Math.max(left, xOf(mt.starts[i], w)), x1 = Math.min(w - right, xOf(mt.stop(i), w));
      g.fillStyle = colour.mountain; g.fillRect(x0, row.top + row.h / 2 + 2, Math.max(1, x1 - x0), row.h / 2 - 4);
      const t = "mountain type " + mt.values[i];
      if (x1 - x0 > textWidth(g, t) + 6) { g.fillStyle = "#5a4a20"; g.fillText(t, x0 + 3, row.top + row.h - 6); }
    }
    for (const s of model.slowdowns) {
      if (s.end < view.d0 || s.start.p > view.d1) continue;
      const x0 = xOf(s.start.p, w), x1 = xOf(s.end, w);
      g.fillStyle = colour.slowdown; g.fillRect(x0, row.top + 3, Math.max(2, x1 - x0), row.h / 2 - 6);
      panelHits.push({ x: x0, y: row.top + row.h / 4, item: { object: s.start } });
      const t = s.start.values.speed_kmh + " km/h", tw = textWidth(g, t);
      if (space.take(x1 + 3, row.top + 4, tw, 10)) { g.fillStyle = "#a02020"; g.fillText(t, x1 + 3, row.top + 12); }
    }
    for (const o of objectsInView((o) => o.kind === kind.warning || o.kind === kind.preWarning)) {
      const x = xOf(o.p, w);
      g.strokeStyle = colour.slowdown; g.setLineDash(o.kind === kind.warning ? [] : [2, 2]); g.lineWidth = 1.5;
      g.beginPath(); g.moveTo(x, row.top + 2); g.lineTo(x, row.top + row.h / 2 - 2); g.stroke(); g.setLineDash([]);
      panelHits.push({ x, y: row.top + row.h / 4, item: { object: o } });
    }
    for (const o of objectsInView((o) => o.kind === kind.abatement || o.kind === kind.abatementNoValue)) {
      const x = xOf(o.p, w), y = row.top + row.h / 2;
      g.fillStyle = colour.abatement; g.beginPath(); g.moveTo(x, y - 5); g.lineTo(x + 4.5, y + 3.5); g.lineTo(x - 4.5, y + 3.5); g.fill();
      panelHits.push({ x, y, item: { object: o } });
    }
  }

  function aspectText(o) {
    const v = o.values;
    return [v.aspect_1, v.aspect_2, v.aspect_3].map((a) => a.s + "/" + a.d).join(" ");
  }

  function signalRow(g, row, w, space) {
    const signals = objectsInView((o) => o.kind === kind.signal);
    g.font = "9px system-ui, sans-serif";
    let lastX = -1e9, misses = 0;
    for (const o of signals) {
      const x = xOf(o.p, w);
      if (x - lastX < 2) continue;
      lastX = x;
      const y = row.top + row.h / 2;
      g.strokeStyle = "#666"; g.lineWidth = 1; g.beginPath(); g.moveTo(x, y + 8); g.lineTo(x, y - 2); g.stroke();
      g.fillStyle = colour.signal; g.beginPath(); g.arc(x, y - 4, 3.5, 0, 7); g.fill();
      panelHits.push({ x, y: y - 4, item: { object: o } });
      if (misses > 60) continue;
      if (o.aspects === undefined) o.aspects = aspectText(o);
      const t = o.aspects, tw = textWidth(g, t), lx = inside(x - tw / 2, tw, w);
      let placed = false;
      for (const ly of [row.top + 2, y + 10]) {
        if (space.take(lx, ly, tw, 10)) { g.fillStyle = "#802020"; g.fillText(t, lx, ly + 8); placed = true; break; }
      }
      if (!placed) ++misses;
    }
  }

  function diagnosticMarks(g, w) {
    for (const d of model.diagnostics) {
      if (d.position == null || d.position < view.d0 || d.position > view.d1) continue;
      const x = xOf(d.position, w);
      g.fillStyle = d.severity === "error" ? colour.error : colour.warning;
      g.beginPath(); g.moveTo(x, 2); g.lineTo(x - 6, 12); g.lineTo(x + 6, 12); g.fill();
      g.strokeStyle = g.fillStyle; g.setLineDash([2, 3]); g.beginPath(); g.moveTo(x, 12); g.lineTo(x, 3000); g.stroke(); g.setLineDash([]);
      panelHits.push({ x, y: 7, item: { diagnostic: d } });
    }
  }

  function axisRow(g, row, w) {
    const step = niceStep((view.d1 - view.d0) / 10);
    g.strokeStyle = "#333"; g.beginPath(); g.moveTo(left, row.top); g.lineTo(w - right, row.top); g.stroke();
    g.font = "10px system-ui, sans-serif"; g.fillStyle = "#333"; g.textAlign = "center";
    for (let d = Math.ceil(view.d0 / step) * step; d <= view.d1; d += step) {
      const x = xOf(d, w);
      g.beginPath(); g.moveTo(x, row.top); g.lineTo(x, row.top + 5); g.stroke();
      const a = step >= 1000 ? d / 1000 + " km" : grouped(d) + " m", b = "km " + kmPlusM(chainageAt(d));
      const half = Math.max(textWidth(g, a), textWidth(g, b)) / 2, cx = inside(x - half, 2 * half, w) + half;
      g.fillText(a, cx, row.top + 16);
      g.fillStyle = "#777"; g.fillText(b, cx, row.top + 29); g.fillStyle = "#333";
    }
    g.textAlign = "left";
  }

  // ---- The time-distance graph ----

  function drawGraph() {
    const { g, w, h } = size(graphCanvas);
    g.clearRect(0, 0, w, h);
    if (!model) return;
    const rows = model.timed;
    if (!rows.length) { g.fillStyle = "#888"; g.fillText("no timetable", left, 20); return; }
    // The times of the stretch shown: of its stations, and of the timetable
    // line where it crosses the ends.
    const timeAt = (p) => {
      const i = lastAtOrBefore(rows, p, (r) => r.station.p);
      if (i < 0) return rows[0].station.time;
      if (i + 1 >= rows.length) return rows[i].station.time;
      const a = rows[i].station, b = rows[i + 1].station;
      return a.time + ((b.time - a.time) * (p - a.p)) / Math.max(b.p - a.p, 1);
    };
    let t0 = Math.min(timeAt(view.d0), timeAt(view.d1)), t1 = Math.max(timeAt(view.d0), timeAt(view.d1));
    for (const r of rows) {
      if (r.station.p < view.d0 || r.station.p > view.d1) continue;
      t0 = Math.min(t0, r.station.time); t1 = Math.max(t1, r.station.time);
      if (r.least != null) t1 = Math.max(t1, rows[rows.indexOf(r) - 1].station.time + r.least);
    }
    if (t1 - t0 < 120) { t0 -= 60; t1 += 60; }
    const top = 22, bottom = h - 20;
    const yOf = (t) => top + ((t - t0) / (t1 - t0)) * (bottom - top);
    g.fillStyle = "#fbfcfd"; g.fillRect(left, top, w - left - right, bottom - top);
    g.strokeStyle = "#d5dbe2"; g.strokeRect(left + 0.5, top + 0.5, w - left - right - 1, bottom - top - 1);
    g.font = "10px system-ui, sans-serif"; g.fillStyle = "#333"; g.textAlign = "right";
    const tstep = niceStep((t1 - t0) / 6 / 60) * 60;
    for (let t = Math.ceil(t0 / tstep) * tstep; t <= t1; t += tstep) {
      const y = yOf(t);
      g.fillText(clock(t).slice(0, 5), left - 8, y + 3);
      g.strokeStyle = colour.grid; g.beginPath(); g.moveTo(left, y); g.lineTo(w - right, y); g.stroke();
    }
    g.textAlign = "left";
    // The stations along the bottom, named where there is room.
    const names = new LabelSpace();
    g.font = "10px system-ui, sans-serif";
    for (const r of rows) {
      const x = xOf(r.station.p, w);
      if (x < left || x > w - right) continue;
      g.strokeStyle = "#dde3ea"; g.setLineDash([2, 3]); g.beginPath(); g.moveTo(x, top); g.lineTo(x, bottom); g.stroke(); g.setLineDash([]);
      const tw = textWidth(g, r.station.name), lx = inside(x - tw / 2, tw, w);
      if (names.take(lx - 3, bottom + 3, tw + 6, 12)) { g.fillStyle = r.late ? colour.error : colour.station; g.fillText(r.station.name, lx, bottom + 13); }
    }
    g.save(); g.beginPath(); g.rect(left, top, w - left - right, bottom - top); g.clip();
    // The fastest run from each station at its time to the next.
    for (let i = 1; i < rows.length; ++i) {
      const a = rows[i - 1].station, b = rows[i].station;
      if (b.p < view.d0 || a.p > view.d1) continue;
      g.strokeStyle = rows[i].late ? colour.error : "#2a9d4a"; g.setLineDash([5, 3]); g.lineWidth = 1.5;
      g.beginPath(); g.moveTo(xOf(a.p, w), yOf(a.time));
      let t = a.time;
      const sp = model.speed;
      let steps = 0;
      for (let k = sp.index(a.p); k < sp.starts.length && sp.starts[k] < b.p && steps < 400; ++k, ++steps) {
        const to = Math.min(b.p, sp.stop(k)), from = Math.max(a.p, sp.starts[k]);
        t += (to - from) / (Math.max(sp.values[k], 5) / 3.6);
        g.lineTo(xOf(to, w), yOf(t));
      }
      g.lineTo(xOf(b.p, w), yOf(a.time + rows[i].least));
      g.stroke(); g.setLineDash([]);
    }
    // The timetable.
    g.strokeStyle = colour.station; g.lineWidth = 2; g.beginPath();
    rows.forEach((r, i) => (i ? g.lineTo(xOf(r.station.p, w), yOf(r.station.time)) : g.moveTo(xOf(r.station.p, w), yOf(r.station.time))));
    g.stroke();
    const space = new LabelSpace();
    graphFlags = [];
    g.font = "bold 11px system-ui, sans-serif";
    for (const r of rows) {
      const x = xOf(r.station.p, w), y = yOf(r.station.time);
      g.fillStyle = r.late ? colour.error : colour.station;
      g.beginPath(); g.arc(x, y, r.late ? 6 : 3.5, 0, 7); g.fill();
      if (r.late && x >= left && x <= w - right) {
        graphFlags.push(r.station.name);
        g.fillText("!", x - 2, y - 8);
        placeLabel(g, space, r.station.name + " cannot be met", x, y, 8, { w: w - right, h });
      }
    }
    g.restore();
    g.fillStyle = "#333"; g.font = "11px system-ui, sans-serif";
    g.fillText("time", 8, top + 10);
    $("graph-note").textContent = "\u2014 timetable   \u2504 fastest run: every speed limit held exactly, no acceleration, braking or stop (a lower bound)";
  }

  // ---- What a point holds ----

  function source(src) {
    if (!src || !data.files[src[0]]) return null;
    return { file: data.files[src[0]].name, line: src[1], text: data.files[src[0]].lines[src[1] - 1] || "" };
  }
  const srcText = (s) => (s ? s.file + ":" + s.line : "no description line found");

  // The line that set a value in force at p: the last one at or before it.
  function setter(key, p) {
    const list = (data.setters && data.setters[key]) || [];
    let best = null;
    for (const s of list) {
      if (key === "curve" || key === "mountain") { if (s[0] <= p && p <= (key === "curve" ? s[0] + s[1] : s[1])) best = s; }
      else if (s[0] <= p && (!best || s[0] >= best[0])) best = s;
    }
    return best ? source([best[2], best[3]]) : null;
  }

  function placeWords(p) {
    return "position " + metres(p) + " \u00b7 chainage km " + kmPlusM(chainageAt(p)) + " \u00b7 cell " + (Math.round(p / 50) + 1);
  }

  function describe(item) {
    if (item.object) {
      const o = item.object, s = source(o.src);
      return { html: "<b>" + escapeHtml(o.name) + "</b> (kind " + o.kind + ") in cell " + o.cell + "<br>" + escapeHtml(o.words) +
        "<br>position " + metres(o.p) + " \u00b7 chainage km " + kmPlusM(chainageAt(o.p)) + "<br><span class=src>" + escapeHtml(srcText(s)) + "</span>", src: s, p: o.p };
    }
    if (item.station) {
      const st = item.station, s = source(st.src);
      return { html: "<b>" + escapeHtml(st.name) + "</b> station, kind " + st.kind + ", zone " + metres(st.zone[0]) + " to " + metres(st.zone[1]) +
        "<br>time " + clock(st.time) + "<br>position " + metres(st.p) + " \u00b7 chainage km " + kmPlusM(chainageAt(st.p)) + "<br><span class=src>" + escapeHtml(srcText(s)) + "</span>", src: s, p: st.p };
    }
    if (item.diagnostic) {
      const d = item.diagnostic;
      const s = d.line ? { file: d.file, line: d.line, text: d.source } : null;
      return { html: "<b>" + d.severity + " " + escapeHtml(d.kind) + "</b><br>" + escapeHtml(d.message) + "<br><span class=src>" + escapeHtml(d.file + (d.line ? ":" + d.line : "")) + "</span>", src: s, p: d.position };
    }
    const p = item.p;
    const cell = Math.round(p / 50) + 1;
    const here = model.objects.filter((o) => o.cell === cell);
    let html = "<b>track cell " + cell + "</b><br>" + placeWords(p) +
      "<br>speed limit " + model.speed.at(p) + " km/h <span class=src>" + escapeHtml(srcText(setter("speed", p))) + "</span>" +
      "<br>gradient " + model.gradient.at(p) + " \u2030 <span class=src>" + escapeHtml(srcText(setter("gradient", p))) + "</span>" +
      "<br>elevation " + heightAt(p).toFixed(1) + " m" +
      "<br>adhesion " + model.adhesion.at(p) + " % <span class=src>" + escapeHtml(srcText(setter("adhesion", p))) + "</span>";
    const r = model.radius.at(p);
    html += "<br>" + (r ? "curve radius " + Math.abs(r) + " m, " + (r > 0 ? "left" : "right") + " <span class=src>" + escapeHtml(srcText(setter("curve", p))) + "</span>" : "straight");
    if (model.mountain.at(p)) html += "<br>mountain type " + model.mountain.at(p) + " <span class=src>" + escapeHtml(srcText(setter("mountain", p))) + "</span>";
    for (const o of here) html += "<br><b>" + escapeHtml(o.name) + "</b>: " + escapeHtml(o.words) + " <span class=src>" + escapeHtml(srcText(source(o.src))) + "</span>";
    return { html, src: here.length ? source(here[0].src) : setter("speed", p), p };
  }

  const tooltip = $("tooltip");
  function showTooltip(item, x, y) {
    tooltip.innerHTML = describe(item).html;
    tooltip.style.display = "block";
    const r = tooltip.getBoundingClientRect();
    tooltip.style.left = Math.min(window.innerWidth - r.width - 8, x + 14) + "px";
    tooltip.style.top = Math.min(window.innerHeight - r.height - 8, y + 14) + "px";
  }
  const hideTooltip = () => { tooltip.style.display = "none"; };

  function nearestHit(hits, x, y, reach) {
    let best = null, bd = reach * reach;
    for (const h of hits) { const d = (h.x - x) ** 2 + (h.y - y) ** 2; if (d <= bd) { bd = d; best = h; } }
    return best;
  }

  function select(item) {
    view.selected = item;
    const d = describe(item);
    let html = d.html;
    if (d.src) {
      const file = data.files.find((f) => f.name === d.src.file);
      const lines = file ? file.lines : [d.src.text];
      const n = d.src.line;
      let text = "";
      for (let k = Math.max(1, n - 2); k <= Math.min(lines.length, n + 2); ++k) {
        const t = escapeHtml(String(k).padStart(4) + "  " + lines[k - 1]);
        text += k === n ? "<span class=here>" + t + "</span>" : t + "\n";
      }
      html += "<p><b>" + escapeHtml(d.src.file + ":" + n) + "</b></p><pre id=selected-line>" + text + "</pre>";
    }
    $("selection").innerHTML = html;
    showTab("selection");
  }

  // ---- Moving about ----

  let frame = 0;
  // How long each full drawing took, in ms, and when the first one ended.
  const timing = { draws: [], parts: [], firstRender: null };
  function redraw() {
    if (frame) return;
    frame = requestAnimationFrame(() => {
      frame = 0;
      const start = performance.now();
      drawPlan();
      const plan = performance.now();
      drawPanels();
      const panels = performance.now();
      drawGraph();
      const end = performance.now();
      timing.draws.push(end - start);
      timing.parts.push([plan - start, panels - plan, end - panels]);
      if (timing.firstRender == null) timing.firstRender = end;
    });
  }

  function setRange(a, b, fit = true) {
    const span = Math.max(100, Math.min(b - a, model.length * 1.1));
    const mid = (a + b) / 2;
    view.d0 = Math.min(Math.max(-model.length * 0.05, mid - span / 2), model.length * 1.05 - span);
    view.d1 = view.d0 + span;
    if (fit) fitPlan(Math.max(0, view.d0), Math.min(model.length, view.d1));
    redraw();
  }

  function planMoved() {
    const s = planStretch();
    if (s) { view.d0 = s[0]; view.d1 = s[1]; }
    redraw();
  }

  function zoomPlan(factor, sx, sy) {
    const [wx, wy] = toWorld(sx, sy);
    view.scale = Math.min(200, Math.max(1e-5, view.scale * factor));
    const [nx, ny] = toWorld(sx, sy);
    view.cx += wx - nx; view.cy += wy - ny;
    planMoved();
  }

  function zoomPanels(factor, p) {
    setRange(p - (p - view.d0) / factor, p + (view.d1 - p) / factor);
  }

  function jumpTo(p, span = 4000) { setRange(p - span / 2, p + span / 2); view.cursor = p; }

  function pointer(canvas, e) {
    const r = canvas === planCanvas ? measurePlan() : canvas.getBoundingClientRect();
    return [e.clientX - r.left, e.clientY - r.top];
  }

  let drag = null;
  planCanvas.addEventListener("wheel", (e) => { e.preventDefault(); const [x, y] = pointer(planCanvas, e); zoomPlan(Math.exp(-e.deltaY * 0.0015), x, y); }, { passive: false });
  planCanvas.addEventListener("mousedown", (e) => { const [x, y] = pointer(planCanvas, e); drag = { canvas: planCanvas, x, y, moved: false }; });
  panelCanvas.addEventListener("wheel", (e) => { e.preventDefault(); const [x] = pointer(panelCanvas, e); zoomPanels(Math.exp(-e.deltaY * 0.0015), pOf(x, panelCanvas.getBoundingClientRect().width)); }, { passive: false });
  panelCanvas.addEventListener("mousedown", (e) => { const [x, y] = pointer(panelCanvas, e); drag = { canvas: panelCanvas, x, y, moved: false }; });
  window.addEventListener("mouseup", (e) => {
    if (drag && !drag.moved) click(drag.canvas, e);
    drag = null;
  });
  window.addEventListener("mousemove", (e) => {
    if (drag) {
      const [x, y] = pointer(drag.canvas, e);
      const dx = x - drag.x, dy = y - drag.y;
      if (Math.abs(dx) + Math.abs(dy) > 2) drag.moved = true;
      if (!drag.moved) return;
      drag.x = x; drag.y = y;
      if (drag.canvas === planCanvas) { view.cx -= dx / view.scale; view.cy += dy / view.scale; planMoved(); }
      else { const w = panelCanvas.getBoundingClientRect().width, m = (dx / (w - left - right)) * (view.d1 - view.d0); setRange(view.d0 - m, view.d1 - m); }
      hideTooltip();
      return;
    }
    hover(e);
  });

  function itemAt(canvas, e) {
    const [x, y] = pointer(canvas, e);
    if (canvas === planCanvas) {
      const hit = nearestHit(planHits, x, y, 8);
      if (hit) return hit.item;
      // The nearest point of the track.
      let best = null, bd = 100;
      for (const c of model.chunks) {
        const [ax, ay] = toScreen(c.x0, c.y1), [bx, by] = toScreen(c.x1, c.y0);
        if (x < ax - 10 || x > bx + 10 || y < ay - 10 || y > by + 10) continue;
        for (let k = c.a; k < c.b; ++k) {
          const [sx, sy] = toScreen(model.px[k], model.py[k]), [tx, ty] = toScreen(model.px[k + 1], model.py[k + 1]);
          const l2 = (tx - sx) ** 2 + (ty - sy) ** 2;
          const f = l2 ? Math.max(0, Math.min(1, ((x - sx) * (tx - sx) + (y - sy) * (ty - sy)) / l2)) : 0;
          const d = (sx + f * (tx - sx) - x) ** 2 + (sy + f * (ty - sy) - y) ** 2;
          if (d < bd) { bd = d; best = model.pm[k] + f * (model.pm[k + 1] - model.pm[k]); }
        }
      }
      return best == null ? null : { p: Math.round(best) };
    }
    if (canvas === panelCanvas) {
      const w = panelCanvas.getBoundingClientRect().width;
      if (x < left || x > w - right) return null;
      const hit = nearestHit(panelHits, x, y, 7);
      if (hit) return hit.item;
      return { p: Math.round(Math.min(model.length, Math.max(0, pOf(x, w)))) };
    }
    return null;
  }

  function hover(e) {
    if (!model) return;
    const canvas = e.target === planCanvas || e.target === panelCanvas ? e.target : null;
    if (!canvas) { hideTooltip(); return; }
    const item = itemAt(canvas, e);
    if (!item) { hideTooltip(); view.cursor = null; redraw(); return; }
    const d = describe(item);
    view.cursor = d.p;
    showTooltip(item, e.clientX, e.clientY);
    redraw();
  }

  function click(canvas, e) {
    if (!model || (canvas !== planCanvas && canvas !== panelCanvas)) return;
    const item = itemAt(canvas, e);
    if (item) select(item);
  }
  for (const c of [planCanvas, panelCanvas]) c.addEventListener("mouseleave", () => { hideTooltip(); });

  function keys(e) {
    if (!model) return;
    const span = view.d1 - view.d0;
    const onPlan = document.activeElement === planCanvas;
    const r = planCanvas.getBoundingClientRect();
    switch (e.key) {
      case "+": case "=": onPlan ? zoomPlan(1.5, r.width / 2, r.height / 2) : zoomPanels(1.5, (view.d0 + view.d1) / 2); break;
      case "-": case "_": onPlan ? zoomPlan(1 / 1.5, r.width / 2, r.height / 2) : zoomPanels(1 / 1.5, (view.d0 + view.d1) / 2); break;
      case "ArrowLeft": if (onPlan) { view.cx -= 80 / view.scale; planMoved(); } else setRange(view.d0 - span / 5, view.d1 - span / 5); break;
      case "ArrowRight": if (onPlan) { view.cx += 80 / view.scale; planMoved(); } else setRange(view.d0 + span / 5, view.d1 + span / 5); break;
      case "ArrowUp": if (onPlan) { view.cy += 80 / view.scale; planMoved(); } else zoomPanels(1.5, (view.d0 + view.d1) / 2); break;
      case "ArrowDown": if (onPlan) { view.cy -= 80 / view.scale; planMoved(); } else zoomPanels(1 / 1.5, (view.d0 + view.d1) / 2); break;
      case "Home": setRange(0, model.length); break;
      default: return;
    }
    e.preventDefault();
  }
  window.addEventListener("keydown", keys);
  $("fit").addEventListener("click", () => setRange(0, model.length));
  window.addEventListener("resize", redraw);

  function showTab(name) {
    for (const b of document.querySelectorAll("nav button")) b.classList.toggle("on", b.dataset.tab === name);
    for (const t of document.querySelectorAll(".tab")) t.classList.toggle("on", t.id === "tab-" + name);
  }
  for (const b of document.querySelectorAll("nav button")) b.addEventListener("click", () => showTab(b.dataset.tab));

  // ---- The lists ----

  function fillLists() {
    const body = $("stations").tBodies[0];
    body.innerHTML = "";
    for (const r of model.timed) {
      const s = r.station, tr = document.createElement("tr");
      tr.className = r.late ? "late" : "";
      tr.dataset.position = s.p;
      const fastest = r.least == null ? "" : duration(r.least) + (r.late ? " \u2014 cannot be met" : "");
      tr.innerHTML = "<td>" + escapeHtml(s.name) + "</td><td>" + s.kind + "</td><td>" + metres(s.p) + "</td><td>km " + kmPlusM(chainageAt(s.p)) +
        "</td><td>" + clock(s.time) + "</td><td>" + fastest + "</td>";
      tr.title = r.late ? "the time cannot be met: the fastest run from the previous station takes " + duration(r.least) : srcText(source(s.src));
      tr.addEventListener("click", () => { jumpTo(s.p); select({ station: s }); showTab("stations"); });
      body.appendChild(tr);
    }
    const list = $("diagnostics");
    list.innerHTML = "";
    for (const d of model.diagnostics) {
      const li = document.createElement("li");
      li.className = d.severity;
      li.innerHTML = "<b>" + d.severity + "</b> <code>" + escapeHtml(d.file + (d.line ? ":" + d.line : "")) + "</code> " + escapeHtml(d.message) +
        (d.position != null ? " <i>at " + metres(d.position) + "</i>" : "");
      li.addEventListener("click", () => { if (d.position != null) jumpTo(d.position); select({ diagnostic: d }); });
      list.appendChild(li);
    }
    const late = model.timed.filter((r) => r.late).length;
    const errors = model.diagnostics.filter((d) => d.severity === "error").length;
    $("diagnostic-count").textContent = "(" + model.diagnostics.length + ")";
    $("summary").textContent = metres(model.length) + " \u00b7 " + model.stations.length + " stations" +
      (errors ? " \u00b7 " + errors + " error" + (errors > 1 ? "s" : "") : "") + (late ? " \u00b7 " + late + " time" + (late > 1 ? "s" : "") + " cannot be met" : "");
  }

  function load(d) {
    if (d.failure) {
      $("failure").textContent = d.failure;
      $("failure").style.display = "block";
      return;
    }
    $("failure").style.display = "none";
    data = d;
    const first = !model;
    model = buildModel(d);
    placeOnPlan(model);
    $("title").textContent = d.title;
    document.title = d.title + " \u2014 scenario view";
    fillLists();
    if (first) setRange(0, model.length);
    else redraw();
    window.scenarioView.loads += 1;
  }

  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  async function live() {
    let version = 0;
    for (;;) {
      try {
        const answer = await (await fetch("wait?version=" + version, { cache: "no-store" })).json();
        if (answer.version > version) {
          const d = await (await fetch("data", { cache: "no-store" })).json();
          version = answer.version;
          load(d);
          const st = $("status");
          st.className = "";
          st.textContent = "live \u00b7 version " + version + " \u00b7 " + new Date().toLocaleTimeString();
        }
      } catch (e) {
        $("status").className = "stale";
        $("status").textContent = "server gone: " + e.message;
        await sleep(1000);
      }
    }
  }

  // What the tests of the page look at.
  window.scenarioView = {
    loads: 0,
    range: () => [view.d0, view.d1],
    setRange: (a, b) => setRange(a, b),
    planPointsDrawn: () => view.planPointsDrawn,
    // Where on the page a thing at position p stands on the plan.
    planScreen(p) { const r = measurePlan(); const [x, y] = toScreen(...planPoint(p)); return [r.left + x, r.top + y]; },
    objects: (k) => model.objects.filter((o) => o.kind === k).map((o) => o.p),
    graphFlags: () => graphFlags.slice(),
    timing,
  };

  const inline = $("scenario-data").textContent.trim();
  if (inline.startsWith("{")) {
    load(JSON.parse(inline));
    $("status").textContent = "saved page";
  } else {
    live();
  }
})();
