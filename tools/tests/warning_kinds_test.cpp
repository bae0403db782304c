// The kinds of warning that the tools give and --allow accepts: every value
// of enum Warning has its row, and the guide lists each with the same
// meaning. A warning cannot be made with a kind outside the list: its kind is
// an enum value, so any other does not compile.
#include "tools/check/warning_kinds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

// The rows "| `kind` | meaning |" of the guide's tables headed "| kind | what
// it means |" (the second of them with an example in a third column).
std::map<std::string, std::string> guide_rows() {
  std::ifstream in(GUIDE_DOC_PATH);
  std::map<std::string, std::string> rows;
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.starts_with("| kind | what it means |")) {
      inside = true;
      continue;
    }
    if (!inside || line.starts_with("|---")) continue;
    if (!line.starts_with("| `")) {
      inside = false;
      continue;
    }
    const size_t name_end = line.find("` | ");
    if (name_end == std::string::npos) continue;
    std::string meaning = line.substr(name_end + 4);
    meaning = meaning.substr(0, meaning.find(" | "));
    if (meaning.ends_with(" |")) meaning.resize(meaning.size() - 2);
    rows[line.substr(3, name_end - 3)] = meaning;
  }
  return rows;
}

TEST(WarningKinds, TheGuideListsEveryKindWithItsMeaning) {
  const auto rows = guide_rows();
  ASSERT_FALSE(rows.empty()) << GUIDE_DOC_PATH
                             << " has no table headed \"| kind | what it means |\"";
  for (const WarningKind& kind : warning_kinds()) {
    auto row = rows.find(std::string(kind.name));
    if (row == rows.end()) {
      ADD_FAILURE() << "`" << kind.name << "` has no row in the guide's table of warnings";
      continue;
    }
    EXPECT_EQ(row->second.substr(0, kind.meaning.size()), kind.meaning)
        << "`" << kind.name << "`: the guide and tools/check/warning_kinds.h differ";
  }
  for (const auto& [name, meaning] : rows) {
    EXPECT_TRUE(is_warning_kind(name))
        << "the guide lists `" << name << "`, which tools/check/warning_kinds.h does not hold";
  }
}

// Every value, from the first to the last, has its own row under its own
// name, which --allow finds it by, and the guide lists it.
TEST(WarningKinds, EveryValueHasItsRowAndItsGuideEntry) {
  const auto rows = guide_rows();
  const auto last = static_cast<size_t>(Warning::compile_fault);
  ASSERT_EQ(warning_kinds().size(), last + 1);
  std::set<std::string_view> names;
  for (size_t value = 0; value <= last; ++value) {
    const auto warning = static_cast<Warning>(value);
    const std::string_view name = warning_name(warning);
    SCOPED_TRACE("value " + std::to_string(value) + ", `" + std::string(name) + "`");
    EXPECT_EQ(warning_kinds()[value].warning, warning) << "the row stands at its value's place";
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(names.insert(name).second) << "two values share one name";
    EXPECT_EQ(warning_named(name), warning) << "--allow finds the value by its name";
    EXPECT_TRUE(rows.contains(std::string(name))) << "the guide does not list it";
  }
  EXPECT_EQ(warning_named("no-such-kind"), std::nullopt);
}

}  // namespace
