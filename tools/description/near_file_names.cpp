#include "tools/description/near_file_names.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "tools/description/slips.h"
#include "tools/system/path_text.h"

namespace fs = std::filesystem;

namespace {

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

bool near(const std::string& found, const std::string& meant) {
  char extra = 0;
  return found != meant && (same_letters(found, meant) || one_character_apart(found, meant, extra));
}

}  // namespace

std::vector<NearName> near_names(const std::vector<std::string>& names,
                                 const std::string& expected) {
  std::vector<NearName> out;
  for (const auto& name : names) {
    if (near(name, expected)) out.push_back({name, expected, how_near(name, expected)});
  }
  return out;
}

std::vector<NearName> near_pattern(const std::vector<std::string>& names, const std::string& prefix,
                                   const std::string& suffix) {
  std::vector<NearName> out;
  for (const auto& name : names) {
    // The part that stands for X: cut off the prefix and the suffix, or one
    // character more or less of either; the cut that needs the smallest slip
    // wins (letter case, then a hyphen, then any character).
    std::optional<NearName> best;
    for (int p : {0, -1, 1}) {
      for (int s : {0, -1, 1}) {
        const int64_t head = static_cast<int64_t>(prefix.size()) + p;
        const int64_t tail = static_cast<int64_t>(suffix.size()) + s;
        if (head < 0 || tail < 0 || head + tail >= static_cast<int64_t>(name.size())) continue;
        std::string middle =
            name.substr(static_cast<size_t>(head), name.size() - static_cast<size_t>(head + tail));
        std::string meant = prefix;
        meant.append(middle).append(suffix);
        if (!near(name, meant)) continue;
        NearName candidate{name, meant, how_near(name, meant)};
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
