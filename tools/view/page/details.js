// What a point holds: the tooltip, and the selection with its whole line.
  function source(src) {
    if (!src || !data.files[src[0]]) return null;
    return { file: data.files[src[0]].name, line: src[1], text: data.files[src[0]].lines[src[1] - 1] || "" };
  }
  const srcText = (s) => (s ? s.file + ":" + s.line : "no description line found");

  // round(v) with a half to the even neighbour, as the compile rounds.
  function roundEven(v) {
    const r = Math.round(v);
    return Math.abs(v % 1) === 0.5 && r % 2 ? r - 1 : r;
  }

  // The track cell that holds the values in force at p: cell c spans 50 c to
  // 50 (c + 1) m.
  const cellAt = (p) => Math.max(0, Math.floor(p / 50));

  // The line that set a value in force over cell: the last written of those
  // that apply from a cell at or before it (from round(p / 50)).
  function setter(key, cell) {
    const list = (data.setters && data.setters[key]) || [];
    let best = null;
    for (const s of list) if (roundEven(s[0] / 50) <= cell && (!best || s[0] >= best[0])) best = s;
    return best ? source([best[2], best[3]]) : null;
  }
  function mountainSetter(p) {
    const list = (data.setters && data.setters.mountain) || [];
    const best = list.filter((s) => s[0] <= p && p <= s[1]).pop();
    return best ? source([best[2], best[3]]) : null;
  }

  // file:line and the line as written.
  const srcLine = (s) => (s ? s.file + ":" + s.line + ": " + s.text.trim() : "no description line found");

  function placeWords(p) {
    const cell = cellAt(p);
    return "position " + metres(p) + " \u00b7 chainage km " + kmPlusM(chainageAt(p)) + " \u00b7 cell " + cell + " (" + grouped(50 * cell) + "\u2013" + metres(50 * cell + 50) + ")";
  }

  function curveWords(c) {
    return "curve radius " + Math.round(Math.abs(c.radius)) + " m, " + (c.radius > 0 ? "left" : "right") + (c.cls ? ", class " + c.cls : "") +
      ", " + metres(c.a) + " to " + metres(c.b);
  }

  // Where a placed thing is shown, and where its line put it when that differs.
  function objectPlace(o) {
    let t = "shown at " + metres(o.p) + " \u00b7 chainage km " + kmPlusM(chainageAt(o.p));
    if (o.written !== undefined) t += " \u00b7 written at " + metres(o.written);
    return t;
  }
  const objectSource = (o) => (o.added ? "added by the compile for the slowdown of " : "") + srcText(source(o.src));

  function describe(item) {
    if (item.object) {
      const o = item.object, s = source(o.src);
      return { html: "<b>" + escapeHtml(o.name) + "</b> (kind " + o.kind + ") in cell " + o.cell + "<br>" + escapeHtml(o.words) +
        "<br>" + objectPlace(o) + "<br><span class=src>" + escapeHtml(objectSource(o)) + "</span>", src: s, p: o.p };
    }
    if (item.station) {
      const st = item.station, s = source(st.src);
      return { html: "<b>" + escapeHtml(st.name) + "</b> station, kind " + st.kind + ", zone " + metres(st.zone[0]) + " to " + metres(st.zone[1]) +
        "<br>time " + (st.time ? clock(st.time) : "none") + "<br>position " + metres(st.p) + " \u00b7 chainage km " + kmPlusM(chainageAt(st.p)) + "<br><span class=src>" + escapeHtml(srcText(s)) + "</span>", src: s, p: st.p };
    }
    if (item.leftOut) {
      const l = item.leftOut, s = source([l.file, l.line]);
      return { html: "<b>line left out</b>, at fault: the scenario is drawn without it" + (l.from != null ? "<br>it would have placed " + metres(l.from) + " to " + metres(l.to) : "") +
        "<br><span class=src>" + escapeHtml(srcText(s)) + "</span>", src: s, p: l.from };
    }
    if (item.diagnostic) {
      const d = item.diagnostic;
      const s = d.line ? { file: d.file, line: d.line, text: d.source } : null;
      return { html: "<b>" + d.severity + " " + escapeHtml(d.kind) + "</b><br>" + escapeHtml(d.message) + "<br><span class=src>" + escapeHtml(d.file + (d.line ? ":" + d.line : "")) + "</span>", src: s, p: d.position };
    }
    // One lookup: the cell at p, and every value from that cell.
    const p = item.p;
    const cell = cellAt(p), at = 50 * cell;
    const here = model.objects.filter((o) => o.cell === cell);
    let html = "<b>track cell " + cell + "</b><br>" + placeWords(p) +
      "<br>speed limit " + model.speed.at(at) + " km/h <span class=src>" + escapeHtml(srcText(setter("speed", cell))) + "</span>" +
      "<br>gradient " + model.gradient.at(at) + " \u2030 <span class=src>" + escapeHtml(srcText(setter("gradient", cell))) + "</span>" +
      "<br>elevation " + heightAt(p).toFixed(1) + " m" +
      "<br>adhesion " + model.adhesion.at(at) + " % <span class=src>" + escapeHtml(srcText(setter("adhesion", cell))) + "</span>";
    const c = curveAt(p);
    html += "<br>" + (c ? escapeHtml(curveWords(c)) + " <span class=src>" + escapeHtml(srcLine(source(c.src))) + "</span>" : "straight");
    if (model.mountain.at(at)) html += "<br>mountain type " + model.mountain.at(at) + " <span class=src>" + escapeHtml(srcText(mountainSetter(p))) + "</span>";
    for (const o of here) html += "<br><b>" + escapeHtml(o.name) + "</b>: " + escapeHtml(o.words) + " <span class=src>" + escapeHtml(objectSource(o)) + "</span>";
    return { html, src: here.length ? source(here[0].src) : c ? source(c.src) : setter("speed", cell), p, cell };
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
      const fileIndex = data.files.indexOf(file);
      const out = new Set(model.leftOut.filter((l) => l.file === fileIndex).map((l) => l.line));
      for (let k = Math.max(1, n - 2); k <= Math.min(lines.length, n + 2); ++k) {
        const t = escapeHtml(String(k).padStart(4) + "  " + lines[k - 1]);
        const marked = out.has(k) ? "<span class=left-out title=\"left out: at fault\">" + t + "</span>" : t;
        text += k === n ? "<span class=here>" + marked + "</span>" : marked + "\n";
      }
      html += "<p><b>" + escapeHtml(d.src.file + ":" + n) + "</b></p><pre id=selected-line>" + text + "</pre>";
    }
    $("selection").innerHTML = html;
    showTab("selection");
  }

  // The panels' data as CSV, one row per track cell up to the line's end: the
  // values in force over the cell (as the tooltip tells them), the curve at
  // its middle and what the cell holds.
  function panelsCsv() {
    const quote = (t) => (/[",\n]/.test(t) ? '"' + t.replace(/"/g, '""') + '"' : t);
    const rows = ["cell,from_m,to_m,chainage,speed_limit_kmh,gradient,elevation_m,adhesion,mountain_type,curve_radius_m,holds"];
    const byCell = new Map();
    for (const o of model.objects) byCell.set(o.cell, (byCell.get(o.cell) || []).concat([o.name + " " + o.words]));
    for (let c = 0; 50 * c <= model.length; ++c) {
      const at = 50 * c, curve = curveAt(at + 25);
      rows.push([c, at, at + 50, kmPlusM(chainageAt(at)), model.speed.at(at), model.gradient.at(at), heightAt(at).toFixed(1),
        model.adhesion.at(at), model.mountain.at(at), curve ? Math.round(curve.radius) : "", quote((byCell.get(c) || []).join("; "))].join(","));
    }
    return rows.join("\n") + "\n";
  }

  function downloadCsv() {
    const a = document.createElement("a");
    a.href = "data:text/csv;charset=utf-8," + encodeURIComponent(panelsCsv());
    a.download = (data.title || "scenario").replace(/[^\w.-]+/g, "_") + "_panels.csv";
    document.body.appendChild(a); a.click(); a.remove();
  }

  // The page as printed: the panels as a track chart, one sheet for each
  // stretch of printStretch metres (the whole line when shorter), each with
  // its km range, drawn at the panels' size on the screen.
  const printStretch = 10000;
  function preparePrint() {
    const box = $("print");
    box.innerHTML = "";
    const keep = [view.d0, view.d1, view.cx, view.cy, view.scale, view.cursor];
    view.cursor = null;
    const sheets = Math.max(1, Math.ceil(model.length / printStretch));
    for (let k = 0; k < sheets; ++k) {
      const a = k * printStretch, b = Math.min(model.length, a + printStretch);
      view.d0 = a; view.d1 = b;
      drawPanels();
      const sheet = document.createElement("section");
      sheet.className = "sheet";
      sheet.innerHTML = "<h2>" + escapeHtml(data.title) + " \u00b7 sheet " + (k + 1) + " of " + sheets + " \u00b7 " + metres(a) + " \u2013 " + metres(b) +
        " \u00b7 km " + kmPlusM(chainageAt(a)) + " \u2013 km " + kmPlusM(chainageAt(b)) + "</h2>";
      const img = document.createElement("img");
      img.src = panelCanvas.toDataURL("image/png");
      img.alt = "panels " + metres(a) + " to " + metres(b);
      sheet.appendChild(img);
      box.appendChild(sheet);
    }
    [view.d0, view.d1, view.cx, view.cy, view.scale, view.cursor] = keep;
    redraw();
    return sheets;
  }
  window.addEventListener("beforeprint", () => { if (model) preparePrint(); });
