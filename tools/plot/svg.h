// A small SVG writer: elements are appended as text, coordinates with one
// decimal.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Svg {
 public:
  Svg(double width, double height);

  // Opens a group; attributes are written as given ("id=\"plan\"").
  void open_group(std::string_view attributes);
  void close_group();

  void line(double x1, double y1, double x2, double y2, std::string_view attributes);
  void rect(double x, double y, double w, double h, std::string_view attributes);
  void circle(double cx, double cy, double r, std::string_view attributes);
  void polyline(const std::vector<std::pair<double, double>>& points, std::string_view attributes);
  void path(std::string_view d, std::string_view attributes);
  // text is UTF-8 and is escaped here.
  void text(double x, double y, std::string_view text, std::string_view attributes);

  std::string finish();

  static std::string number(double v);

 private:
  std::string out_;
  int depth_ = 0;
};
