// The panels along the track, on one distance axis under the plan.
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

  // The scales right of the rows, drawn after the rows' clip is lifted: the
  // rows draw inside the panels' width only.
  let scales = [];
  function scaleText(g, row, w, low, high) { scales.push([row, low, high]); }
  function drawScales(g, w) {
    g.fillStyle = "#666"; g.font = "9px system-ui, sans-serif";
    for (const [row, low, high] of scales) {
      if (typeof low === "string") { g.fillText(low, w - right + 3, row.top + 10); g.fillText(high, w - right + 3, row.top + row.h - 3); continue; }
      g.fillText(String(Math.round(high)), w - right + 3, row.top + 9);
      g.fillText(String(Math.round(low)), w - right + 3, row.top + row.h - 2);
    }
    scales = [];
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
    drawScales(g, w);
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
    const shown = model.stations.filter((s) => s.p >= view.d0 && s.p <= view.d1);
    // The marks first, so that no name is written over one.
    const cy = row.top + row.h - 5;
    for (const s of shown) {
      const x = xOf(s.p, w);
      g.strokeStyle = "#9ab"; g.setLineDash([3, 3]); g.beginPath(); g.moveTo(x, row.top); g.lineTo(x, row.top + 2000); g.stroke(); g.setLineDash([]);
      g.fillStyle = colour.station; g.beginPath(); g.arc(x, cy, 3.5, 0, 7); g.fill();
      panelHits.push({ x, y: cy, item: { station: s } });
      space.block(x - 4, cy - 4, 8, 8);
    }
    for (const s of shown) {
      const x = xOf(s.p, w);
      const tw = textWidth(g, s.name);
      const lx = inside(x - tw / 2, tw, w);
      for (const ly of [row.top + 1, row.top + 13]) {
        if (ly + 11 > row.top + row.h) break;
        if (space.take(lx - 2, ly, tw + 4, 11)) { g.fillStyle = colour.station; g.fillText(s.name, lx, ly + 9); break; }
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
    const mid = row.top + row.h / 2, list = model.curves;
    g.strokeStyle = "#ccc"; g.beginPath(); g.moveTo(left, mid); g.lineTo(w - right, mid); g.stroke();
    g.font = "9px system-ui, sans-serif";
    for (let i = Math.max(0, lastAtOrBefore(list, view.d0, (c) => c.a)); i < list.length && list[i].a < view.d1; ++i) {
      const c = list[i], v = c.radius;
      if (c.b < view.d0) continue;
      const x0 = Math.max(left, xOf(c.a, w)), x1 = Math.min(w - right, xOf(c.b, w));
      const k = Math.min(1, 300 / Math.abs(v));
      const bar = (k * (row.h / 2 - 3)) * Math.sign(v);
      g.fillStyle = colour.curve; g.fillRect(x0, bar > 0 ? mid - bar : mid, Math.max(1, x1 - x0), Math.abs(bar));
      if (x1 - x0 <= 4) continue;
      const t = "R " + Math.round(Math.abs(v)), tw = textWidth(g, t);
      const y = bar > 0 ? mid + 10 : mid - 3;
      if (space.take((x0 + x1 - tw) / 2, y - 9, tw, 10)) { g.fillStyle = "#553d99"; g.fillText(t, (x0 + x1 - tw) / 2, y); }
    }
    scales.push([row, "left", "right"]);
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
    return [v.aspect_1, v.aspect_2, v.aspect_3].map((a) => a.left + "/" + a.right).join(" ");
  }

  function signalRow(g, row, w, space) {
    const signals = objectsInView((o) => o.kind === kind.signal);
    g.font = "9px system-ui, sans-serif";
    const y = row.top + row.h / 2;
    // The pins first, so that no aspects are written across one.
    const drawn = [];
    let lastX = -1e9;
    for (const o of signals) {
      const x = xOf(o.p, w);
      if (x - lastX < 2) continue;
      lastX = x;
      g.strokeStyle = "#666"; g.lineWidth = 1; g.beginPath(); g.moveTo(x, y + 8); g.lineTo(x, y - 2); g.stroke();
      g.fillStyle = colour.signal; g.beginPath(); g.arc(x, y - 4, 3.5, 0, 7); g.fill();
      panelHits.push({ x, y: y - 4, item: { object: o } });
      space.block(x - 4, y - 8, 8, 16);
      drawn.push([o, x]);
    }
    let misses = 0;
    for (const [o, x] of drawn) {
      if (misses > 60) break;
      if (o.aspects === undefined) o.aspects = aspectText(o);
      const t = o.aspects, tw = textWidth(g, t);
      let placed = false;
      // Beside the pin, right or left, within the row.
      for (const lx of [x + 7, x - 7 - tw]) {
        if (lx < left + 1 || lx + tw > w - right - 1) continue;
        if (space.take(lx, y - 5, tw, 10)) { g.fillStyle = "#802020"; g.fillText(t, lx, y + 3); placed = true; break; }
      }
      if (!placed) ++misses;
    }
  }

  function diagnosticMarks(g, w, h) {
    // The stretches that the lines left out would have placed, hatched.
    for (const l of model.leftOut) {
      if (l.from == null || l.to < view.d0 || l.from > view.d1) continue;
      const x0 = Math.max(left, xOf(l.from, w)), x1 = Math.min(w - right, Math.max(xOf(l.to, w), x0 + 2));
      g.fillStyle = "rgba(176,0,32,0.10)"; g.fillRect(x0, 0, x1 - x0, h);
      g.strokeStyle = "rgba(176,0,32,0.5)"; g.strokeRect(x0 + 0.5, 0.5, x1 - x0 - 1, h - 1);
    }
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
      const half = Math.max(textWidth(g, a), textWidth(g, b)) / 2, cx = x;
      if (x - half < left - 4 || x + half > w - right + 4) continue;
      g.fillText(a, cx, row.top + 16);
      g.fillStyle = "#777"; g.fillText(b, cx, row.top + 29); g.fillStyle = "#333";
    }
    g.textAlign = "left";
  }
