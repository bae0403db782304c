// The lists, the loading of the data (inlined, or from the server and again
// at each new version), and what the tests look at.
  // What a late leg's station says: both times and what holds the leg back,
  // in the words of check's warning.
  function lateText(r) {
    const l = r.leg, from = model.stations.find((s) => s.record === l.from_record);
    const held = l.limiting.source === "none" ? "it accelerates from the stop and brakes for the next without reaching a limit" : "what holds it back most is " + l.limiting.words;
    return r.station.name + " at " + clock(r.t % 86400) + " cannot be met: the fastest run from " + (from ? from.name : "the station before") + " takes " + duration(l.running_s) +
      ", so the train gets there at " + clock(l.earliest % 86400) + " at the earliest; " + held;
  }

  function fillLists() {
    const body = $("stations").tBodies[0];
    body.innerHTML = "";
    for (const r of model.timetable) {
      const s = r.station, tr = document.createElement("tr");
      tr.className = r.late ? "late" : "";
      tr.dataset.position = s.p;
      const fastest = r.fastest == null ? "" : duration(r.fastest) + (r.late ? " \u2014 cannot be met" : "");
      tr.innerHTML = "<td>" + escapeHtml(s.name) + "</td><td>" + s.kind + "</td><td>" + metres(s.p) + "</td><td>km " + kmPlusM(chainageAt(s.p)) +
        "</td><td>" + (r.untimed ? "none" : clock(s.time)) + "</td><td>" + fastest + "</td>";
      tr.title = r.untimed ? "no time: left out of the timetable and its graph" : r.late ? lateText(r) : srcText(source(s.src));
      tr.addEventListener("click", () => { jumpTo(s.p); select({ station: s }); showTab("stations"); });
      body.appendChild(tr);
    }
    const list = $("diagnostics");
    list.innerHTML = "";
    for (const d of model.diagnostics) {
      const li = document.createElement("li");
      li.className = d.severity;
      const out = model.leftOut.some((l) => data.files[l.file] && data.files[l.file].name === d.file && l.line === d.line);
      li.innerHTML = "<b>" + d.severity + "</b> <code>" + escapeHtml(d.file + (d.line ? ":" + d.line : "")) + "</code> " + (out ? "<i>(line left out)</i> " : "") + escapeHtml(d.message) +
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

  // The banner over what check left out: what is drawn is the scenario
  // without those lines.
  function showLeftOut() {
    const banner = $("left-out");
    if (!model.leftOut.length) { banner.style.display = "none"; return; }
    const names = model.leftOut.map((l) => (data.files[l.file] ? data.files[l.file].name : "?") + ":" + l.line);
    banner.innerHTML = "<b>Drawn without " + names.length + " line" + (names.length > 1 ? "s" : "") + " at fault</b>, as <code>scenario check</code> reads on: " +
      names.map((n, i) => "<a href=\"#\" data-i=" + i + ">" + escapeHtml(n) + "</a>").join(", ") + ". The stretches they would have placed are hatched; the Diagnostics tab lists the faults.";
    for (const a of banner.querySelectorAll("a")) {
      a.addEventListener("click", (e) => {
        e.preventDefault();
        const l = model.leftOut[Number(a.dataset.i)];
        if (l.from != null) jumpTo(l.from);
        select({ leftOut: l });
      });
    }
    banner.style.display = "block";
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
    showLeftOut();
    $("notice").textContent = d.notice || "";
    $("notice").style.display = d.notice ? "block" : "none";
    placeOnPlan(model);
    $("title").textContent = d.title;
    document.title = d.title + " \u2014 scenario view";
    fillLists();
    if (first) {
      const v = viewInAddress();
      if (v) { setRange(v[0], v[1], false); view.cx = v[2]; view.cy = v[3]; view.scale = v[4]; }
      else setRange(0, model.length);
    } else redraw();
    window.scenarioView.loads += 1;
  }

  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  // The position of what a line of a description (0 the line's, 1 the
  // train's) put along the line: a thing, a station or a curve; null for a
  // line that put none.
  function placeOf(file, line) {
    const at = (src) => src && src[0] === file && src[1] === line;
    const object = model.objects.find((o) => at(o.src));
    if (object) return { p: object.p, item: { object } };
    const station = model.stations.find((s) => at(s.src));
    if (station) return { p: station.p, item: { station } };
    const curve = model.curves.find((c) => at(c.src));
    return curve ? { p: curve.a, item: null } : null;
  }

  async function live() {
    let version = 0, moves = 0;
    for (;;) {
      try {
        const answer = await (await fetch("wait?version=" + version + "&moves=" + moves, { cache: "no-store" })).json();
        // An editor's cursor stands on another line: show what it put there.
        if (answer.moves > moves && answer.version <= version) {
          moves = answer.moves;
          const place = placeOf(answer.place[0], answer.place[1]);
          if (place) {
            jumpTo(place.p, view.d1 - view.d0);
            if (place.item) select(place.item);
            window.scenarioView.moves += 1;
          }
        }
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
    moves: 0,  // the places an editor asked for that the page went to
    range: () => [view.d0, view.d1],
    setRange: (a, b) => setRange(a, b),
    planPointsDrawn: () => view.planPointsDrawn,
    // Where on the page a thing at position p stands on the plan.
    planScreen(p) { const r = measurePlan(); const [x, y] = toScreen(...planPoint(p)); return [r.left + x, r.top + y]; },
    objects: (k) => model.objects.filter((o) => o.kind === k).map((o) => o.p),
    // The aspects label of each signal, as its row of the panels shows it.
    signalAspects: () => model.objects.filter((o) => o.kind === kind.signal).map((o) => [o.p, aspectText(o)]),
    graphFlags: () => graphFlags.slice(),
    graphSpan: () => graphSpan.slice(),
    // The timetable's legs: [station, its time from the first day's midnight, the fastest run's time from the timed point before].
    legs: () => model.timed.map((r) => [r.station.name, r.t, r.fastest]),
    // Each leg as drawn on the graph: the records it joins, whether it can
    // be met, its earliest arrival (seconds of the first day, more past
    // midnight), what holds it back, and the run's first and last points.
    drawnLegs: () => model.legs.map((l) => ({ from: l.from_record, to: l.to_record, can_be_met: l.can_be_met, earliest: l.earliest, limiting: l.limiting.words, run: [l.run[0], l.run[l.run.length - 1]], points: l.run.length })),
    // How many points the fastest run is drawn from, over all the legs.
    runPoints: () => model.legs.reduce((n, l) => n + l.run.length, 0),
    // The curves drawn, [a, b, radius] with the written line's text.
    curves: () => model.curves.map((c) => [c.a, c.b, c.radius, (source(c.src) || { text: "" }).text]),
    // Every placed thing as drawn: cell, kind, position shown, written, line.
    placed: () => model.objects.map((o) => ({ cell: o.cell, kind: o.kind, p: o.p, written: o.written, added: !!o.added, src: o.src })),
    // The tooltip of the track at position p, as its text.
    trackText(p) { const e = document.createElement("div"); e.innerHTML = describe({ p }).html.replace(/<br>/g, "\n"); return e.textContent; },
    // trackText at each of positions, at once.
    trackTexts(positions) { return positions.map((p) => window.scenarioView.trackText(p)); },
    length: () => model.length,
    csv: () => panelsCsv(),
    stationNames: (a, b) => model.stations.filter((s) => s.p >= a && s.p <= b).map((s) => s.name),
    preparePrint: () => preparePrint(),
    planView: () => [view.cx, view.cy, view.scale],
    planStretchMarked: () => view.planStretchMarked,
    // Where on the panels, from their left edge, position p is drawn.
    panelX: (p) => xOf(p, $("panels").getBoundingClientRect().width),
    tooltipText: () => (tooltip.style.display === "block" ? tooltip.innerText : ""),
    timing,
  };

  const inline = $("scenario-data").textContent.trim();
  if (inline.startsWith("{")) {
    load(JSON.parse(inline));
    $("status").textContent = "saved page";
  } else {
    live();
  }
