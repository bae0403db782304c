/*
 * Builds an SVG document as one growing string. The constructor writes the opening svg tag and a
 * white background, the drawing calls append their elements in call order, and finish returns the
 * whole text. SVG paints in document order, so later elements cover earlier ones. Attribute
 * strings are copied in unescaped, so they must already be valid markup.
 */
#include "tools/plot/svg.h"

#include <cmath>
#include <cstdio>

#include "tools/system/text_encoding.h"

std::string Svg::number(double v) {
  // NaN and the infinities become 0, since SVG has no way to write them.
  if (!std::isfinite(v)) v = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  std::string s = text;
  // A small negative such as -0.04 rounds to "-0.0"; the sign is dropped.
  if (s == "-0.0") s = "0.0";
  return s;
}

Svg::Svg(double width, double height) {
  out_ =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "width=\"" +
      number(width) + "\" height=\"" + number(height) + "\" viewBox=\"0 0 " + number(width) + " " +
      number(height) + "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"12\">\n";
  rect(0, 0, width, height, "fill=\"white\"");
}

void Svg::open_group(std::string_view attributes) {
  out_ += "<g " + std::string(attributes) + ">\n";
  ++depth_;
}

void Svg::close_group() {
  out_ += "</g>\n";
  --depth_;
}

void Svg::line(double x1, double y1, double x2, double y2, std::string_view attributes) {
  out_ += "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) +
          "\" y2=\"" + number(y2) + "\" " + std::string(attributes) + "/>\n";
}

void Svg::rect(double x, double y, double w, double h, std::string_view attributes) {
  out_ += "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(w) +
          "\" height=\"" + number(h) + "\" " + std::string(attributes) + "/>\n";
}

void Svg::circle(double cx, double cy, double r, std::string_view attributes) {
  out_ += "<circle cx=\"" + number(cx) + "\" cy=\"" + number(cy) + "\" r=\"" + number(r) + "\" " +
          std::string(attributes) + "/>\n";
}

void Svg::polyline(const std::vector<std::pair<double, double>>& points,
                   std::string_view attributes) {
  out_ += "<polyline points=\"";
  for (size_t i = 0; i < points.size(); ++i) {
    if (i > 0) out_ += ' ';
    out_ += number(points[i].first) + "," + number(points[i].second);
  }
  // SVG fills a polyline by default. As fill is written here, attributes must not hold another:
  // XML allows an attribute only once in a tag.
  out_ += "\" fill=\"none\" " + std::string(attributes) + "/>\n";
}

void Svg::path(std::string_view d, std::string_view attributes) {
  out_ += "<path d=\"" + std::string(d) + "\" " + std::string(attributes) + "/>\n";
}

void Svg::text(double x, double y, std::string_view text, std::string_view attributes) {
  out_ += "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" " + std::string(attributes) + ">" +
          xml_escaped(text) + "</text>\n";
}

std::string Svg::finish() {
  while (depth_ > 0) close_group();
  // The end tag goes into the returned copy, not into out_, so a second call gives the same
  // document.
  return out_ + "</svg>\n";
}
