// What a point holds: the tooltip, and the selection with its whole line.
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
