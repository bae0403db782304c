// The model worked out once from the data document: the plan turned to run
// left to right, the values along the track as steps, the timetable with the
// least times between its stations.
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
    // The real track of an imported line, turned the same way.
    const tx = d.track ? d.track.x : [], ty = d.track ? d.track.y : [];
    m.tx = new Float64Array(tx.length);
    m.ty = new Float64Array(tx.length);
    for (let k = 0; k < tx.length; ++k) {
      const x = tx[k] - (n ? px[0] : 0), y = ty[k] - (n ? py[0] : 0);
      m.tx[k] = x * c + y * s;
      m.ty[k] = -x * s + y * c;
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
