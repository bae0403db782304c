// The time-distance graph: the timetable beside the fastest run.
  let graphTitleOf = null;  // the model whose late legs the graph's title tells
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
      if (i < 0) return rows[0].t;
      if (i + 1 >= rows.length) return rows[i].t;
      const a = rows[i], b = rows[i + 1];
      return a.t + ((b.t - a.t) * (p - a.station.p)) / Math.max(b.station.p - a.station.p, 1);
    };
    let t0 = Math.min(timeAt(view.d0), timeAt(view.d1)), t1 = Math.max(timeAt(view.d0), timeAt(view.d1));
    for (const r of rows) {
      if (r.station.p < view.d0 || r.station.p > view.d1) continue;
      t0 = Math.min(t0, r.t); t1 = Math.max(t1, r.t);
      if (r.leg) t1 = Math.max(t1, r.leg.earliest);
    }
    if (t1 - t0 < 120) { t0 -= 60; t1 += 60; }
    graphSpan = [t0, t1];
    const top = 22, bottom = h - 20;
    const yOf = (t) => top + ((t - t0) / (t1 - t0)) * (bottom - top);
    g.fillStyle = "#fbfcfd"; g.fillRect(left, top, w - left - right, bottom - top);
    g.strokeStyle = "#d5dbe2"; g.strokeRect(left + 0.5, top + 0.5, w - left - right - 1, bottom - top - 1);
    g.font = "10px system-ui, sans-serif"; g.fillStyle = "#333"; g.textAlign = "right";
    // Ticks of whole minutes or more are labelled in minutes, finer ones in
    // seconds, so that no label repeats; the clock goes round at midnight.
    const wanted = (t1 - t0) / 6;
    const tstep = wanted >= 60 ? niceStep(wanted / 60) * 60 : [1, 2, 5, 10, 15, 30].find((v) => v >= wanted) || 60;
    for (let t = Math.ceil(t0 / tstep) * tstep; t <= t1; t += tstep) {
      const y = yOf(t);
      const label = clock(t % 86400);
      g.fillText(tstep >= 60 ? label.slice(0, 5) : label, left - 8, y + 3);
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
      if (names.take(lx - 3, bottom + 5, tw + 6, 12)) { g.fillStyle = r.late ? colour.error : colour.station; g.fillText(r.station.name, lx, bottom + 15); }
    }
    g.save(); g.beginPath(); g.rect(left, top, w - left - right, bottom - top); g.clip();
    // The fastest run of each leg from its departure at its time, as the
    // running-time calculation worked it out: thinned to where it bends.
    for (const l of model.legs) {
      if (l.to_m < view.d0 || l.from_m > view.d1 || !l.run.length) continue;
      g.strokeStyle = l.can_be_met ? "#2a9d4a" : colour.error; g.setLineDash([5, 3]); g.lineWidth = 1.5;
      g.beginPath();
      const first = Math.max(lastAtOrBefore(l.run, view.d0, (q) => q[0]), 0);
      // Of the points within a pixel of the last one drawn, only the leg's
      // last: zoomed out, a run up or a braking is a few metres wide.
      let lastX = -Infinity;
      for (let k = first; k < l.run.length; ++k) {
        const [p, , t] = l.run[k], x = xOf(p, w);
        if (k === first) g.moveTo(x, yOf(t));
        else if (x - lastX >= 1 || k === l.run.length - 1 || p > view.d1) g.lineTo(x, yOf(t));
        else continue;
        lastX = x;
        if (p > view.d1) break;
      }
      g.stroke(); g.setLineDash([]);
    }
    // The timetable.
    g.strokeStyle = colour.station; g.lineWidth = 2; g.beginPath();
    rows.forEach((r, i) => (i ? g.lineTo(xOf(r.station.p, w), yOf(r.t)) : g.moveTo(xOf(r.station.p, w), yOf(r.t))));
    g.stroke();
    const space = new LabelSpace();
    graphFlags = [];
    g.font = "bold 11px system-ui, sans-serif";
    for (const r of rows) {
      const x = xOf(r.station.p, w), y = yOf(r.t);
      g.fillStyle = r.late ? colour.error : colour.station;
      g.beginPath(); g.arc(x, y, r.late ? 6 : 3.5, 0, 7); g.fill();
      space.block(x - 6.5, y - 6.5, 13, 13);
    }
    for (const r of rows) {
      const x = xOf(r.station.p, w), y = yOf(r.t);
      g.fillStyle = r.late ? colour.error : colour.station;
      if (r.late && x >= left && x <= w - right) {
        graphFlags.push(r.station.name);
        // The mark, and its words where they find room.
        if (space.take(x - 3, y - 19, 6, 12)) g.fillText("!", x - 2, y - 8);
        placeLabel(g, space, r.station.name + ": earliest " + clock(r.leg.earliest % 86400), x, y, 8, { x: left, y: top, w: w - right, h: bottom });
      }
    }
    g.restore();
    g.fillStyle = "#333"; g.font = "11px system-ui, sans-serif";
    g.fillText("time", 8, top + 10);
    $("graph-note").textContent = "\u2014 timetable   \u2504 fastest run, as check reckons it: the limits, acceleration and braking";
    // Hovered, the graph says what holds each late leg back.
    if (graphTitleOf !== model) { graphTitleOf = model; graphCanvas.title = rows.filter((r) => r.late).map(lateText).join("\n"); }
  }
