// The descriptions open in the editor: their text as the editor holds it
// (UTF-8, unsaved changes included), by the document's URI.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// Lines first to old_last (from 0) of a text replaced by lines first to
// new_last.
struct LineEdit {
  int first = 0;
  int old_last = 0;
  int new_last = 0;
};

struct Document {
  std::string uri;
  std::string path;  // on disk; empty for a document that is not a file
  std::string text;  // UTF-8
  int version = 0;
  // The edits since the edits were last forgotten (at each compile), in
  // their order; a whole new text is one edit of every line.
  std::vector<LineEdit> edits;
};

// The line of a text before the edits that stands at line of the text after
// them; nullopt for a line that they wrote.
std::optional<int> line_before_edits(const std::vector<LineEdit>& edits, int line);

// A protocol position: the line from 0 and the column in UTF-16 code units.
struct TextPosition {
  int line = 0;
  int character = 0;
};

// The byte offset in a UTF-8 text of a position; a position beyond its line
// stands at the line's end, one beyond the text at the text's end.
size_t offset_of(const std::string& text, TextPosition position);

TextPosition position_from_json(const nlohmann::json& position);

class Documents {
 public:
  void open(const std::string& uri, std::string text, int version);
  // Applies the content changes of a didChange in their order: each either
  // replaces a range (incremental) or, without one, the whole text.
  void change(const std::string& uri, const nlohmann::json& changes, int version);
  void close(const std::string& uri);
  // Empties the edits of every document.
  void forget_edits();

  const Document* find(const std::string& uri) const;
  // The open document of that path on disk; nullptr when none is open.
  const Document* find_path(const std::string& path) const;
  std::vector<const Document*> all() const;

 private:
  std::map<std::string, Document> documents_;
};
