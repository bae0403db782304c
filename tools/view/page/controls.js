// Moving about: the drawing of a frame, zoom and pan by the wheel, dragging
// and the keys, and the tabs.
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
      // After a pan or a zoom the tooltip tells what is under the pointer
      // now, or goes when that is no longer a panel or the plan.
      if (view.rehover) {
        view.rehover = false;
        if (tooltip.style.display === "block") { if (lastPointer) hover(lastPointer); else hideTooltip(); }
      }
      keepAddress();
    });
  }

  // The stretch shown and the plan's view in the page's address, so that a
  // reload or a link opens the same view: #d0,d1,cx,cy,scale. Written a
  // moment after the view stops moving.
  let addressTimer = 0, lastAddress = "";
  function keepAddress() {
    clearTimeout(addressTimer);
    addressTimer = setTimeout(() => {
      const v = [view.d0, view.d1, view.cx, view.cy].map((x) => x.toFixed(1)).concat([view.scale.toPrecision(6)]).join(",");
      if (v === lastAddress) return;
      lastAddress = v;
      history.replaceState(null, "", "#" + v);
    }, 250);
  }
  // The view the address names, or null.
  function viewInAddress() {
    const v = location.hash.slice(1).split(",").map(Number);
    return v.length === 5 && v.every(Number.isFinite) && v[4] > 0 && v[1] > v[0] ? v : null;
  }
  let lastPointer = null;  // the last pointer event over the plan or the panels

  function setRange(a, b, fit = true) {
    const span = Math.max(100, Math.min(b - a, model.length * 1.1));
    const mid = (a + b) / 2;
    view.d0 = Math.min(Math.max(-model.length * 0.05, mid - span / 2), model.length * 1.05 - span);
    view.d1 = view.d0 + span;
    if (fit) fitPlan(Math.max(0, view.d0), Math.min(model.length, view.d1));
    view.rehover = true;
    redraw();
  }

  function planMoved() {
    const s = planStretch();
    if (s) { view.d0 = s[0]; view.d1 = s[1]; }
    view.rehover = true;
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
    if (e.target === planCanvas || e.target === panelCanvas) lastPointer = { target: e.target, clientX: e.clientX, clientY: e.clientY };
    else lastPointer = null;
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
  for (const c of [planCanvas, panelCanvas]) c.addEventListener("mouseleave", () => { hideTooltip(); lastPointer = null; });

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
  $("print-button").addEventListener("click", () => { if (model) { preparePrint(); window.print(); } });
  $("csv").addEventListener("click", () => { if (model) downloadCsv(); });
  window.addEventListener("resize", redraw);

  function showTab(name) {
    for (const b of document.querySelectorAll("nav button")) b.classList.toggle("on", b.dataset.tab === name);
    for (const t of document.querySelectorAll(".tab")) t.classList.toggle("on", t.id === "tab-" + name);
  }
  for (const b of document.querySelectorAll("nav button")) b.addEventListener("click", () => showTab(b.dataset.tab));
