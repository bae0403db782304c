#include "tools/view/page.h"

namespace {

constexpr std::string_view data_marker = "/*SCENARIO-DATA*/";

}  // namespace

std::string page_html(const std::string* data) {
  std::string page(page_template());
  if (data == nullptr) return page;
  // A JSON text has "<" only inside its strings, where \u003c stands for it:
  // the page's script element then cannot be closed by the data.
  std::string inlined;
  inlined.reserve(data->size());
  for (char c : *data) {
    if (c == '<') {
      inlined += "\\u003c";
    } else {
      inlined += c;
    }
  }
  size_t at = page.find(data_marker);
  if (at != std::string::npos) page.replace(at, data_marker.size(), inlined);
  return page;
}
