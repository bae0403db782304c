// The model worked out once from the data document: the plan turned to run
// left to right, the values along the track as steps, the timetable with the
// fastest run of each leg as the running-time calculation gives it.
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
    // The curves as the plan was laid: each turns the metres a to b at its
    // class's radius (left turns positive), with the line that wrote it.
    m.curves = (d.curves || []).map(([a, b, radius, cls, file, line]) =>
      ({ a, b, radius, cls, src: file === null ? null : [file, line] }));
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
    // The lines check left out, with the stretch each would have placed.
    m.leftOut = (d.left_out || []).map(([file, line, from, to]) => ({ file, line, from, to }));
    m.legs = d.legs || [];
    m.timetable = timetable(m, m.legs);
    m.timed = m.timetable.filter((r) => !r.untimed);
    return m;
  }

  // Where each placed thing and station stands on the plan, worked out once.
  function placeOnPlan(m) {
    for (const o of m.objects.concat(m.stations)) [o.wx, o.wy] = planPoint(o.p);
  }

  // The curve that turns the plan at p (a < p <= b), or null on a straight.
  // Curves follow one another, so it is the last to start at or before p or
  // the one before that (when p is where the last starts).
  function curveAt(p) {
    const i = lastAtOrBefore(model.curves, p, (c) => c.a);
    for (const c of [model.curves[i], model.curves[i - 1]]) if (c && c.a < p && p <= c.b) return c;
    return null;
  }

  function chainageAt(p) {
    const defs = model.chainages;
    const i = lastAtOrBefore(defs, p, (c) => c.start);
    if (i < 0) return p;
    const c = defs[i];
    return c.falling ? c.chainage - (p - c.start) : c.chainage + (p - c.start);
  }

  // The timetable's stations in order, each timed one with the leg that
  // arrives there as the running-time calculation reckons it (the one check
  // warns from): its fastest run, its earliest arrival and what holds it
  // back. A station without a time (0:00:00) is no part of the timetable: the
  // legs run from timed station to timed station. t is the time counted from
  // the first day's midnight, so that a run past midnight goes on across it.
  function timetable(m, legs) {
    const byRecord = new Map(legs.map((l) => [l.to_record, l]));
    const t = new Map();
    for (const l of legs) {
      if (!t.has(l.from_record)) t.set(l.from_record, l.departure_s);
      t.set(l.to_record, t.get(l.from_record) + l.scheduled_s);
      // The run as drawn: [position, km/h, seconds from the first day's midnight].
      const start = t.get(l.from_record);
      l.run = l.profile.map(([p, v, s]) => [p, v, start + s]);
      l.earliest = start + l.running_s;
    }
    const rows = [];
    for (const s of m.stations) {
      if (!s.time) { rows.push({ station: s, untimed: true, fastest: null, late: false }); continue; }
      const leg = byRecord.get(s.record) || null;
      rows.push({ station: s, t: t.has(s.record) ? t.get(s.record) : s.time, leg, fastest: leg ? leg.running_s : null, late: !!leg && !leg.can_be_met });
    }
    return rows;
  }
