// Labels that never overlap: each takes a box that no later one may cross.
  class LabelSpace {
    constructor() { this.grid = new Map(); }
    keys(x, y, w, h) {
      const out = [];
      for (let gx = Math.floor(x / 80); gx <= Math.floor((x + w) / 80); ++gx)
        for (let gy = Math.floor(y / 40); gy <= Math.floor((y + h) / 40); ++gy) out.push(gx + "," + gy);
      return out;
    }
    take(x, y, w, h) {
      // Two labels side by side keep a few pixels apart, so that they read
      // as two.
      x -= 2; w += 4;
      const keys = this.keys(x, y, w, h);
      for (const k of keys) for (const b of this.grid.get(k) || [])
        if (x < b[0] + b[2] && b[0] < x + w && y < b[1] + b[3] && b[1] < y + h) return false;
      for (const k of keys) { if (!this.grid.has(k)) this.grid.set(k, []); this.grid.get(k).push([x, y, w, h]); }
      return true;
    }
    // Keeps a box from every later label, whatever it crosses: a symbol's.
    block(x, y, w, h) {
      for (const k of this.keys(x, y, w, h)) { if (!this.grid.has(k)) this.grid.set(k, []); this.grid.get(k).push([x, y, w, h]); }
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

  // A label at one of four places around (x, y), the first that is free and
  // inside bounds ({x, y, w, h}: its left, top, right and bottom edges).
  function placeLabel(g, space, text, x, y, gap, bounds) {
    const w = textWidth(g, text), h = 12;
    const places = [[gap, -gap - h], [gap, gap], [-gap - w, -gap - h], [-gap - w, gap]];
    for (const [dx, dy] of places) {
      const lx = x + dx, ly = y + dy;
      if (bounds && (lx < (bounds.x || 0) || ly < (bounds.y || 0) || lx + w > bounds.w || ly + h > bounds.h)) continue;
      if (space.take(lx - 1, ly - 1, w + 2, h + 2)) { g.fillText(text, lx, ly + h - 2); return true; }
    }
    return false;
  }
