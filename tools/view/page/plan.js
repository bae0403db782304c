// The ground plan: its canvas, its view (a centre and a scale), and its
// drawing of the track, the symbols, the stations and their labels.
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
    // The ends, and the points of the thinned plan between them only: the
    // point before a may lie kilometres back on a long straight.
    for (let k = lastAtOrBefore(pm, a, (v) => v) + 1; k < pm.length && pm[k] < b; ++k) take([model.px[k], model.py[k]]);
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
    // The stretch the panels show, marked under the track when it is not
    // the whole line.
    if (view.d0 > 0 || view.d1 < model.length) {
      const a = Math.max(0, view.d0), b = Math.min(model.length, view.d1), pm = model.pm;
      g.strokeStyle = "rgba(224,160,0,0.45)"; g.lineWidth = 9; g.lineJoin = "round"; g.lineCap = "round";
      g.beginPath(); g.moveTo(...toScreen(...planPoint(a)));
      let steps = 0;
      for (let k = Math.max(0, lastAtOrBefore(pm, a, (v) => v) + 1); k < pm.length && pm[k] < b && steps < 20000; ++k, ++steps) g.lineTo(...toScreen(model.px[k], model.py[k]));
      g.lineTo(...toScreen(...planPoint(b)));
      g.stroke(); g.lineCap = "butt";
      view.planStretchMarked = [a, b];
    } else {
      view.planStretchMarked = null;
    }
    // The real track of an imported line, under the plan.
    if (model.tx.length > 1) {
      g.strokeStyle = colour.realTrack; g.lineWidth = 4; g.lineJoin = "round";
      g.beginPath();
      for (let k = 0; k < model.tx.length; ++k) {
        const [sx, sy] = toScreen(model.tx[k], model.ty[k]);
        if (k === 0) g.moveTo(sx, sy); else g.lineTo(sx, sy);
      }
      g.stroke();
    }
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
    // No label under the legend.
    for (const e of [$("legend"), planCanvas.parentElement.querySelector(".hint")]) {
      const r = e.getBoundingClientRect();
      space.block(r.left - planBox.left, r.top - planBox.top, r.width, r.height);
    }
    g.font = "11px system-ui, sans-serif";
    // Stations first: their labels have the first claim on the space.
    const stationPlaces = [];
    for (const s of model.stations) {
      const x = s.wx, y = s.wy;
      if (!visible(x, y)) continue;
      const [sx, sy] = toScreen(x, y);
      space.block(sx - 5.5, sy - 5.5, 11, 11);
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
      // No label over a symbol.
      space.block(sx - 4.5, sy - 4.5, 9, 9);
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
