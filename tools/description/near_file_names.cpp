#include "tools/description/near_file_names.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "model/utf8.h"
#include "tools/description/slips.h"
#include "tools/system/path_text.h"
#include "tools/system/text_encoding.h"

namespace fs = std::filesystem;

namespace {

// A name as Windows-1252 bytes, one for each character, so that a slip is
// counted in characters and the case of every letter of the code page is
// set aside; a name with no such form stays as it is. converted says whether
// it was converted.
std::string in_code_page(const std::string& name, bool& converted) {
  auto bytes = in_windows_1252(name);
  converted = bytes.has_value() && is_utf8(name);
  return bytes ? *bytes : name;
}

std::string in_code_page(const std::string& name) {
  bool converted = false;
  return in_code_page(name, converted);
}

// Which description a name (Windows-1252) is written as, letter case aside.
enum class Kind { line, train, other };

Kind kind_of(std::string_view name) {
  constexpr std::string_view line = "_linea.txt";
  constexpr std::string_view train = "-.txt";
  if (name.size() > line.size() && same_letters(name.substr(name.size() - line.size()), line)) {
    return Kind::line;
  }
  if (name.size() > train.size() && same_letters(name.substr(name.size() - train.size()), train)) {
    return Kind::train;
  }
  return Kind::other;
}

// Both names in Windows-1252.
std::string how_near(const std::string& found, const std::string& meant) {
  char extra = 0;
  if (same_letters(found, meant)) return "differs from it only in letter case";
  if (one_character_apart(found, meant, extra) && extra == '-') return "is one hyphen away from it";
  return "is one character away from it";
}

int slip_rank(const std::string& how) {
  if (how.find("case") != std::string::npos) return 0;
  return how.find("hyphen") != std::string::npos ? 1 : 2;
}

// Both names in Windows-1252. A description of one kind is never near a
// name of the other: renaming it would only lose that description.
bool near(const std::string& found, const std::string& meant) {
  char extra = 0;
  const Kind kind = kind_of(found);
  if (kind != Kind::other && kind != kind_of(meant)) return false;
  return found != meant && (same_letters(found, meant) || one_character_apart(found, meant, extra));
}

}  // namespace

std::vector<NearName> near_names(const std::vector<std::string>& names,
                                 const std::string& expected) {
  std::vector<NearName> out;
  const std::string meant = in_code_page(expected);
  for (const auto& name : names) {
    const std::string found = in_code_page(name);
    if (near(found, meant)) out.push_back({name, expected, how_near(found, meant)});
  }
  return out;
}

std::vector<NearName> near_pattern(const std::vector<std::string>& names, const std::string& prefix,
                                   const std::string& suffix) {
  std::vector<NearName> out;
  const std::string head_text = in_code_page(prefix);
  const std::string tail_text = in_code_page(suffix);
  for (const auto& name : names) {
    bool converted = false;
    const std::string found = in_code_page(name, converted);
    // The part that stands for X: cut off the prefix and the suffix, or one
    // character more or less of either; the cut that needs the smallest slip
    // wins (letter case, then a hyphen, then any character).
    std::optional<NearName> best;
    for (int p : {0, -1, 1}) {
      for (int s : {0, -1, 1}) {
        const int64_t head = static_cast<int64_t>(head_text.size()) + p;
        const int64_t tail = static_cast<int64_t>(tail_text.size()) + s;
        if (head < 0 || tail < 0 || head + tail >= static_cast<int64_t>(found.size())) continue;
        std::string middle = found.substr(static_cast<size_t>(head),
                                          found.size() - static_cast<size_t>(head + tail));
        std::string meant = head_text;
        meant.append(middle).append(tail_text);
        if (!near(found, meant)) continue;
        // The name to rename it to, in the tool's UTF-8.
        NearName candidate{name, converted ? in_utf8(meant) : meant, how_near(found, meant)};
        if (!best || slip_rank(candidate.how) < slip_rank(best->how)) best = candidate;
      }
    }
    if (best) out.push_back(*best);
  }
  return out;
}

std::string did_you_mean(const std::vector<NearName>& near) {
  if (near.empty()) return "";
  const NearName& n = near.front();
  // A name that differs in letter case alone is plainly the one meant.
  if (slip_rank(n.how) == 0) {
    return "; \"" + n.found + "\" " + n.how + ": rename it \"" + n.meant + "\"";
  }
  return "; \"" + n.found + "\" " + n.how + ": did you mean it? Rename it \"" + n.meant + "\"";
}

std::vector<std::string> files_in(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(as_path(folder), ec)) {
    if (entry.is_regular_file(ec)) names.push_back(as_text(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}
