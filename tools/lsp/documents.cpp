#include "tools/lsp/documents.h"

#include "tools/lsp/code_points.h"
#include "tools/lsp/file_uri.h"
#include "tools/system/source_text.h"

size_t offset_of(const std::string& text, TextPosition position) {
  SourceText lines(text);
  if (position.line < 0) return 0;
  if (position.line >= lines.line_count()) return text.size();
  auto line = lines.line(position.line + 1);
  const auto start = static_cast<size_t>(line.data() - text.data());
  const int count = code_points_before(line, position.character);
  size_t at = 0;
  for (int n = 0; n < count && at < line.size(); ++n) next_code_point(line, at);
  return start + at;
}

TextPosition position_from_json(const nlohmann::json& position) {
  return {position.at("line").get<int>(), position.at("character").get<int>()};
}

void Documents::open(const std::string& uri, std::string text, int version) {
  Document& document = documents_[uri];
  document.uri = uri;
  document.path = path_of_file_uri(uri).value_or("");
  document.text = std::move(text);
  document.version = version;
}

void Documents::change(const std::string& uri, const nlohmann::json& changes, int version) {
  auto found = documents_.find(uri);
  if (found == documents_.end()) return;
  Document& document = found->second;
  for (const auto& change : changes) {
    std::string text = change.at("text").get<std::string>();
    if (!change.contains("range")) {
      document.text = std::move(text);
      continue;
    }
    const auto& range = change.at("range");
    size_t start = offset_of(document.text, position_from_json(range.at("start")));
    size_t end = offset_of(document.text, position_from_json(range.at("end")));
    if (end < start) std::swap(start, end);
    document.text.replace(start, end - start, text);
  }
  document.version = version;
}

void Documents::close(const std::string& uri) { documents_.erase(uri); }

const Document* Documents::find(const std::string& uri) const {
  auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : &found->second;
}

const Document* Documents::find_path(const std::string& path) const {
  for (const auto& [uri, document] : documents_) {
    if (!document.path.empty() && document.path == path) return &document;
  }
  return nullptr;
}

std::vector<const Document*> Documents::all() const {
  std::vector<const Document*> list;
  for (const auto& [uri, document] : documents_) list.push_back(&document);
  return list;
}
