// What every part of the page shares: its elements, colours and kinds,
// the view's state, and the words for numbers.
  const $ = (id) => document.getElementById(id);
  const colour = {
    track: "#333", realTrack: "rgba(230, 120, 60, 0.45)", station: "#1f4e9a", signal: "#d62728", board: "#ff7f0e", sign: "#2ca02c",
    abatement: "#8e44ad", slowdown: "#e45756", mountain: "#c8b68e", speed: "#1f77b4",
    gradient: "#8c564b", elevation: "#5b7f3a", adhesion: "#2ca02c", curve: "#7f5fbf",
    error: "#b00020", warning: "#d08000", cursor: "#e0a000", grid: "#e6e9ee", label: "#555",
  };
  const kind = { signal: 1, slowdownEnd: 2, slowdownStart: 3, warning: 4, preWarning: 5,
    board: 6, stationMark: 10, mountainMark: 11, abatement: 12, abatementNoValue: 13, sign: 14 };

  let data = null;  // the document as sent
  let model = null; // what is worked out from it once
  const view = { cx: 0, cy: 0, scale: 1, d0: 0, d1: 1, cursor: null, placed: false, selected: null };
  let planHits = [];
  let panelHits = [];
  let panelRows = [];
  let graphFlags = [];  // the stations flagged on the graph as drawn last
  let graphSpan = [0, 0];  // the times the graph's axis spans, as drawn last

  // ---- Numbers and words ----

  const grouped = (n) => Math.round(n).toString().replace(/\B(?=(\d{3})+(?!\d))/g, "\u2009");
  const metres = (n) => grouped(n) + " m";
  function kmPlusM(m) {
    const sign = m < 0 ? "-" : "";
    const a = Math.abs(Math.round(m));
    return sign + Math.floor(a / 1000) + "+" + String(a % 1000).padStart(3, "0");
  }
  function clock(seconds) {
    const s = Math.round(seconds);
    const h = Math.floor(s / 3600), m = Math.floor(s / 60) % 60, r = s % 60;
    return String(h).padStart(2, "0") + ":" + String(m).padStart(2, "0") + ":" + String(r).padStart(2, "0");
  }
  function duration(seconds) {
    const s = Math.round(seconds);
    return Math.floor(s / 60) + " min " + String(s % 60).padStart(2, "0") + " s";
  }
  function niceStep(v) {
    if (v <= 0) return 1;
    const p = Math.pow(10, Math.floor(Math.log10(v)));
    const f = v / p;
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * p;
  }
  const escapeHtml = (t) => String(t).replace(/[&<>"]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" })[c]);

  // The last index i with list[i] <= v (by key), or -1.
  function lastAtOrBefore(list, v, key) {
    let lo = 0, hi = list.length - 1, found = -1;
    while (lo <= hi) {
      const mid = (lo + hi) >> 1;
      if (key(list[mid]) <= v) { found = mid; lo = mid + 1; } else { hi = mid - 1; }
    }
    return found;
  }

  // A value that holds from each start to the next: [[start, value], ...].
  class Steps {
    constructor(runs, end) {
      this.starts = runs.map((r) => r[0]);
      this.values = runs.map((r) => r[1]);
      this.end = end;
    }
    index(p) { return Math.max(0, lastAtOrBefore(this.starts, p, (s) => s)); }
    at(p) { return this.values.length ? this.values[this.index(p)] : 0; }
    stop(i) { return i + 1 < this.starts.length ? this.starts[i + 1] : this.end; }
  }
