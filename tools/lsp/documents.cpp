#include "tools/lsp/documents.h"

#include <algorithm>

#include "tools/lsp/code_points.h"
#include "tools/lsp/file_uri.h"
#include "tools/system/source_text.h"

namespace {

// The last line of an edit that wrote every line.
constexpr int every_line = 1 << 30;

}  // namespace

size_t offset_of(const std::string& text, TextPosition position) {
  SourceText lines(text);
  if (position.line < 0) return 0;
  if (position.line >= lines.line_count()) return text.size();
  auto line = lines.line(position.line + 1);
  const auto start = static_cast<size_t>(line.data() - text.data());
  const int count = code_points_before(line, position.character);
  size_t at = 0;
  // Steps over whole code points to turn their count into bytes: after one four-byte character,
  // column 2 is one code point and so byte 4.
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
  document.edits = {{0, every_line, every_line}};
}

std::optional<int> line_before_edits(const std::vector<LineEdit>& edits, int line) {
  for (auto e = edits.rbegin(); e != edits.rend(); ++e) {
    if (line < e->first) continue;
    if (line > e->new_last) {
      line += e->old_last - e->new_last;
    } else {
      return std::nullopt;
    }
  }
  return line;
}

namespace {

// The most edits remembered: past it the text counts as all new.
constexpr size_t most_edits = 100000;

int line_ends_in(std::string_view text) {
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++count;
    }
  }
  return count;
}

void remember(std::vector<LineEdit>& edits, LineEdit edit) {
  if (edits.size() >= most_edits) edits = {{0, every_line, every_line}};
  if (edits.size() == 1 && edits[0].old_last == every_line) return;
  edits.push_back(edit);
}

// A document's text while the edits of one change message are applied: the
// text before the place of the last edit, and the text after it stored
// backwards, so that an edit costs its own length and the way from the last
// one (an editor's edits of one message come in the order of the text, one
// way or the other), not the length of the text. The starts of the lines
// before the place are kept as the place moves; those after it are counted
// as it moves over them. Lines end at CR LF, a lone LF or a lone CR: a CR
// just before the place is a line end or not by what follows it.
class EditedText {
 public:
  explicit EditedText(std::string_view text) {
    before_.reserve(text.size());
    for (char c : text) push(c);
  }

  // The offset of a position (as offset_of gives it), the place moved there.
  size_t offset_of(TextPosition position) {
    if (position.line < 0) {
      move_to(0);
      return 0;
    }
    if (!move_to_line(position.line)) return size();
    int units = 0;
    while (units < position.character && !after_.empty()) {
      char bytes[4];
      const size_t count = std::min(after_.size(), sizeof bytes);
      for (size_t k = 0; k < count; ++k) bytes[k] = after_[after_.size() - 1 - k];
      size_t length = 0;
      const uint32_t code = next_code_point(std::string_view(bytes, count), length);
      if (code == '\n' || code == '\r') break;
      for (size_t k = 0; k < length; ++k) push(take_after());
      units += utf16_width(code);
    }
    return before_.size();
  }

  void replace(size_t start, size_t end, std::string_view text) {
    if (end < start) std::swap(start, end);
    move_to(end);
    for (size_t n = start; n < end && !before_.empty(); ++n) pop();
    for (char c : text) push(c);
  }

  size_t size() const { return before_.size() + after_.size(); }

  std::string text() && {
    before_.append(after_.rbegin(), after_.rend());
    return std::move(before_);
  }

 private:
  void push(char c) {
    if (!before_.empty() && before_.back() == '\r' && c != '\n') starts_.push_back(before_.size());
    before_ += c;
    if (c == '\n') starts_.push_back(before_.size());
  }

  char pop() {
    const char c = before_.back();
    before_.pop_back();
    while (!starts_.empty() && starts_.back() > before_.size()) starts_.pop_back();
    // A CR now last is a line end or not by what will follow it.
    if (!starts_.empty() && starts_.back() == before_.size() && !before_.empty() &&
        before_.back() == '\r') {
      starts_.pop_back();
    }
    return c;
  }

  char take_after() {
    const char c = after_.back();
    after_.pop_back();
    return c;
  }

  void move_to(size_t offset) {
    while (before_.size() > offset) after_ += pop();
    while (before_.size() < offset && !after_.empty()) push(take_after());
  }

  // Moves the place to the start of line (from 0); false when the text has
  // fewer lines.
  bool move_to_line(int line) {
    const auto wanted = static_cast<size_t>(line);
    while (starts_.size() < wanted && !after_.empty()) push(take_after());
    if (wanted == 0) {
      move_to(0);
      return true;
    }
    if (starts_.size() >= wanted) {
      move_to(starts_[wanted - 1]);
      return true;
    }
    // A CR that ends the text ends a line too.
    if (starts_.size() + 1 == wanted && after_.empty() && !before_.empty() &&
        before_.back() == '\r') {
      return true;
    }
    return false;
  }

  std::string before_;
  std::string after_;           // backwards: its last byte follows the place
  std::vector<size_t> starts_;  // of the lines after the first, up to the place
};

}  // namespace

void Documents::change(const std::string& uri, const nlohmann::json& changes, int version) {
  auto found = documents_.find(uri);
  if (found == documents_.end()) return;
  Document& document = found->second;
  EditedText edited(document.text);
  std::string().swap(document.text);
  // On bad parameters the edits before them stay made.
  struct Back {
    EditedText& edited;
    std::string& text;
    ~Back() { text = std::move(edited).text(); }
  } back{edited, document.text};
  for (const auto& change : changes) {
    const std::string& text = change.at("text").get_ref<const std::string&>();
    if (!change.contains("range")) {
      edited = EditedText(text);
      document.edits = {{0, every_line, every_line}};
      continue;
    }
    const auto& range = change.at("range");
    TextPosition from = position_from_json(range.at("start"));
    TextPosition to = position_from_json(range.at("end"));
    if (to.line < from.line || (to.line == from.line && to.character < from.character)) {
      std::swap(from, to);
    }
    const size_t start = edited.offset_of(from);
    const size_t end = edited.offset_of(to);
    edited.replace(start, end, text);
    const int first = std::max(from.line, 0);
    remember(document.edits, {first, std::max(to.line, first), first + line_ends_in(text)});
  }
  document.version = version;
}

void Documents::close(const std::string& uri) { documents_.erase(uri); }

void Documents::forget_edits() {
  for (auto& [uri, document] : documents_) document.edits.clear();
}

const Document* Documents::find(const std::string& uri) const {
  auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : &found->second;
}

const Document* Documents::find_path(const std::string& path) const {
  for (const auto& [uri, document] : documents_) {
    // Documents that are not files all have an empty path, so an empty argument must not match one
    // of them.
    if (!document.path.empty() && document.path == path) return &document;
  }
  return nullptr;
}

// The pointers lead into the map: opening other documents leaves them valid, closing their own
// does not.
std::vector<const Document*> Documents::all() const {
  std::vector<const Document*> list;
  for (const auto& [uri, document] : documents_) list.push_back(&document);
  return list;
}
