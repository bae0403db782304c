// scenario plot: a well-formed SVG picture with the expected elements, scaled
// to fit for short and long lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <stdexcept>

#include "tests/support/files.h"
#include "tools/system/temp_folder.h"
#include "tools/tests/tool_run.h"

namespace {

// The document tree is flattened into a list of these in the order of the start tags, so a parent
// comes before its children and the root is first. Of the nesting, just the group survives.
struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;
  // For a group element this is the group around it, not its own id. It is empty outside groups
  // that have an id.
  std::string group;  // id of the nearest enclosing group
};

// A strict reader of the XML that the picture uses: declaration, elements,
// quoted attributes, character data and entities. Throws on anything
// ill-formed, unbalanced tags included.
class XmlReader {
 public:
  // The text is held by reference and must outlive the reader.
  explicit XmlReader(const std::string& text) : t_(text) {}

  // Good for one call per reader, since the position and the list are not reset. Spaces may
  // surround the root, but a second root or stray text after it throws.
  std::vector<Element> read() {
    if (t_.compare(0, 5, "<?xml") == 0) i_ = t_.find("?>") + 2;
    skip_spaces();
    element("");
    skip_spaces();
    if (i_ != t_.size()) fail("content after the root element");
    return elements_;
  }

 private:
  [[noreturn]] void fail(const std::string& why) {
    throw std::runtime_error(why + " at offset " + std::to_string(i_));
  }
  void skip_spaces() {
    while (i_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[i_]))) ++i_;
  }
  // Stops at the first character that cannot belong to a name, so "station-name=" yields
  // "station-name" and leaves the position on the equals sign.
  std::string name() {
    size_t start = i_;
    while (i_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[i_])) || t_[i_] == '-' ||
                              t_[i_] == ':' || t_[i_] == '_')) {
      ++i_;
    }
    if (i_ == start) fail("a name was expected");
    return t_.substr(start, i_ - start);
  }
  // Decodes up to the end character and leaves the position on it, or at the end of the text if it
  // never comes; the caller must tell the two apart. For example, "a &amp; b" becomes "a & b".
  std::string char_data(char end) {
    std::string text;
    while (i_ < t_.size() && t_[i_] != end) {
      if (t_[i_] == '<' && end == '"') fail("'<' inside an attribute");
      if (t_[i_] == '&') {
        size_t semicolon = t_.find(';', i_);
        if (semicolon == std::string::npos) fail("an unterminated entity");
        std::string entity = t_.substr(i_ + 1, semicolon - i_ - 1);
        static const std::map<std::string, std::string> known = {
            {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
        // Just the five predefined names pass; a numeric reference such as "&#233;" is rejected.
        if (!known.count(entity)) fail("an unknown entity &" + entity + ";");
        text += known.at(entity);
        i_ = semicolon + 1;
      } else {
        text += t_[i_++];
      }
    }
    return text;
  }
  // Expects the position on '<' and leaves it just past the element's end, calling itself for each
  // child. The group argument is the id that this element is recorded under.
  void element(const std::string& group) {
    // At the end of the text, indexing a const string at its size gives a null character, so empty
    // input fails here instead of being read out of bounds.
    if (t_[i_] != '<') fail("'<' was expected");
    ++i_;
    Element e;
    e.name = name();
    e.group = group;
    for (;;) {
      skip_spaces();
      if (i_ >= t_.size()) fail("the file ends inside a tag");
      if (t_[i_] == '/' || t_[i_] == '>') break;
      std::string attribute = name();
      skip_spaces();
      if (t_[i_++] != '=') fail("'=' was expected");
      skip_spaces();
      if (t_[i_++] != '"') fail("a quoted value was expected");
      if (e.attributes.count(attribute)) fail("a repeated attribute " + attribute);
      e.attributes[attribute] = char_data('"');
      // Steps over the closing quote. If the text ended without one, the position is now past the
      // end and the check at the top of the loop fails.
      ++i_;
    }
    // An index, not a reference: children are appended to the same vector, which may move its
    // elements.
    size_t index = elements_.size();
    elements_.push_back(e);
    if (t_[i_] == '/') {
      if (t_.compare(i_, 2, "/>") != 0) fail("'/>' was expected");
      i_ += 2;
      return;
    }
    ++i_;
    // A group without an id is transparent: its children keep the id of the group further out.
    std::string inner = e.name == "g" && e.attributes.count("id") ? e.attributes["id"] : group;
    for (;;) {
      std::string text = char_data('<');
      // Text on both sides of a child is joined, so "<a>x<b/>y</a>" gives "xy" for a. The child's
      // own text stays with the child.
      elements_[index].text += text;
      if (i_ >= t_.size()) fail("the file ends inside <" + e.name + ">");
      if (t_.compare(i_, 2, "</") == 0) {
        i_ += 2;
        if (name() != e.name) fail("a closing tag that does not match <" + e.name + ">");
        skip_spaces();
        if (t_[i_++] != '>') fail("'>' was expected");
        return;
      }
      element(inner);
    }
  }

  const std::string& t_;
  size_t i_ = 0;
  std::vector<Element> elements_;
};

// Parsing happens in the constructor, so an ill-formed picture throws before a test can query it.
struct Picture {
  std::vector<Element> elements;
  double width = 0, height = 0;

  explicit Picture(const std::string& svg) : elements(XmlReader(svg).read()) {
    // The root is element 0. A missing size reads as 0, which makes expect_inside reject positive
    // coordinates; atof ignores a unit after the number.
    width = std::atof(elements.at(0).attributes["width"].c_str());
    height = std::atof(elements.at(0).attributes["height"].c_str());
  }
  // Compares the whole class attribute, so "a b" is not found as "a". An empty group means
  // anywhere. The pointers are valid as long as the picture's element list is.
  std::vector<const Element*> of_class(const std::string& cls,
                                       const std::string& group = "") const {
    std::vector<const Element*> found;
    for (const auto& e : elements) {
      auto c = e.attributes.find("class");
      if (c != e.attributes.end() && c->second == cls && (group.empty() || e.group == group)) {
        found.push_back(&e);
      }
    }
    return found;
  }
  // Looks at the group elements themselves, so a group with nothing in it still counts.
  bool has_group(const std::string& id) const {
    for (const auto& e : elements) {
      if (e.name == "g" && e.attributes.count("id") && e.attributes.at("id") == id) return true;
    }
    return false;
  }
  // Keeps document order, which the comparison of the axis labels relies on.
  std::vector<std::string> texts(const std::string& group) const {
    std::vector<std::string> t;
    for (const auto& e : elements) {
      if (e.name == "text" && e.group == group) t.push_back(e.text);
    }
    return t;
  }
  // Every coordinate of every element lies inside the picture.
  void expect_inside() const {
    for (const auto& e : elements) {
      for (const char* a : {"x", "y", "cx", "cy", "x1", "x2", "y1", "y2"}) {
        auto v = e.attributes.find(a);
        if (v == e.attributes.end()) continue;
        double n = std::atof(v->second.c_str());
        // The second letter matters for "cx"; for "x1" and "x2" the first one decides.
        double limit = (a[0] == 'x' || a[1] == 'x') ? width : height;
        EXPECT_TRUE(n >= 0 && n <= limit) << e.name << " " << a << "=" << n << " is outside";
      }
      auto points = e.attributes.find("points");
      if (points == e.attributes.end()) continue;
      const char* p = points->second.c_str();
      char* end;
      // Numbers alternate between x and y: in "0,5 10,20" the even counts 0 and 2 are the x values
      // 0 and 10.
      for (int k = 0;; ++k) {
        double n = std::strtod(p, &end);
        // strtod leaves end at p when it finds no number, which ends the list.
        if (end == p) break;
        EXPECT_TRUE(n >= 0 && n <= (k % 2 == 0 ? width : height))
            << e.name << " point " << n << " is outside";
        p = end;
        while (*p == ',' || *p == ' ') ++p;
      }
    }
  }
};

TEST(Plot, DrawsTheGroundPlanAndTheStripsAgainstTheDistance) {
  TempFolder c;
  tool_test::write_scenario(c.path(), tool_test::test_line(), tool_test::test_train_text());
  auto outcome = tool_test::run_scenario({"plot", "-o", c / "linea.svg", c.path()});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // With -o the picture goes to the file and standard output stays empty.
  EXPECT_EQ(outcome.out, "");
  Picture f(read_file(c / "linea.svg"));
  EXPECT_EQ(f.elements[0].name, "svg");
  for (const char* id :
       {"plan", "stations", "speed", "gradient", "adhesion", "slowdowns", "axis"}) {
    EXPECT_TRUE(f.has_group(id)) << "a group " << id;
  }
  EXPECT_EQ(f.of_class("track", "plan").size(), 1u);
  EXPECT_EQ(f.of_class("station", "plan").size(), 2u) << "the two stations";
  std::vector<std::string> names;
  for (auto* e : f.of_class("station-name", "plan")) names.push_back(e->text);
  EXPECT_EQ(names, (std::vector<std::string>{"MONTE", "VALLE"}));
  EXPECT_EQ(f.of_class("signal", "plan").size(), 2u);
  EXPECT_EQ(f.of_class("speed-board", "plan").size(), 1u);
  EXPECT_EQ(f.of_class("sign-board", "plan").size(), 1u);
  EXPECT_EQ(f.of_class("speed-limit", "speed").size(), 1u);
  EXPECT_EQ(f.of_class("speed-board", "speed").size(), 1u);
  EXPECT_EQ(f.of_class("gradient", "gradient").size(), 1u);
  EXPECT_EQ(f.of_class("adhesion", "adhesion").size(), 1u);
  EXPECT_EQ(f.of_class("slowdown", "slowdowns").size(), 1u);
  // The number of these is left open; one is enough.
  EXPECT_FALSE(f.of_class("mountain", "slowdowns").empty());
  f.expect_inside();
}

TEST(Plot, DrawsAPackageToStandardOutput) {
  TempFolder c;
  ASSERT_EQ(tool_test::pack_test_scenario(c.path(), "p"), 0);
  auto outcome = tool_test::run_scenario({"plot", c / "p"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  Picture f(outcome.out);
  EXPECT_EQ(f.of_class("station", "plan").size(), 2u);
}

// To a terminal, which the picture's text would only fill up, plot writes
// ROUTE.svg in the current folder and says so, and never over a file there;
// to a pipe (the test above) it writes the SVG itself. The terminal is a
// pseudo-terminal that script(1) opens.
TEST(Plot, ToATerminalWritesRouteSvgHereAndNeverOverAFile) {
  // Separate folders, so that the picture is seen to land in the current folder and not beside the
  // scenario.
  TempFolder scenario, here;
  tool_test::write_scenario(scenario.path(), tool_test::test_line(), tool_test::test_train_text());
  const std::string command = std::string("'") + SCENARIO_PATH + "' plot '" + scenario.path() + "'";
  const std::string picture = here / (std::string(tool_test::test_route) + ".svg");
  // With -e, script returns the command's own exit status, which the checks for 0 and 2 need; -q
  // drops its own messages and /dev/null takes the typescript.
  auto first = tool_test::run("/usr/bin/script", {"-qec", command, "/dev/null"}, here.path());
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  EXPECT_NE(first.out.find("into " + std::string(tool_test::test_route) + ".svg"),
            std::string::npos)
      << first.out;
  EXPECT_EQ(first.out.find("<svg"), std::string::npos) << "no SVG text on the terminal";
  ASSERT_TRUE(file_exists(picture));
  EXPECT_EQ(read_file(picture), tool_test::run(SCENARIO_PATH, {"plot", scenario.path()}).out)
      << "the picture that a pipe gets";

  // Different content from the picture, so that an overwrite would show in the last check.
  write_file(picture, "the author's own file");
  auto second = tool_test::run("/usr/bin/script", {"-qec", command, "/dev/null"}, here.path());
  EXPECT_EQ(second.status, 2) << second.out << second.err;
  // The pseudo-terminal merges the command's error output into its standard output, so the message
  // is looked for there.
  EXPECT_NE(second.out.find("-o FILE"), std::string::npos) << second.out;
  EXPECT_EQ(read_file(picture), "the author's own file");
}

// A 5 km line and a 1,000 km one both fit the picture, with a handful of
// distance ticks in sensible steps and a track line of bounded size.
TEST(Plot, ScalesToShortAndLongLines) {
  struct Case {
    int length;
    std::string curves;
    std::vector<std::string> ticks;
  } cases[] = {
      {5000,
       "curvad3, 1000, 800\r\n",
       {"0 km", "500 m", "1 km", "1.5 km", "2 km", "2.5 km", "3 km", "3.5 km", "4 km", "4.5 km",
        "5 km"}},
      {1000000,
       "curvad1, 100000, 200000\r\ncurvas2, 500000, 300000\r\n",
       {"0 km", "100 km", "200 km", "300 km", "400 km", "500 km", "600 km", "700 km", "800 km",
        "900 km", "1000 km"}},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.length);
    TempFolder c;
    std::string L = std::to_string(test_case.length);
    // The second station lies 1,000 m before the end: at 4,000 m on the short line and 999,000 m
    // on the long one.
    tool_test::write_scenario(
        c.path(), "[generale]\r\nlunghezza percorso, " + L + "\r\n[curve]\r\n" + test_case.curves,
        "[generale]\r\nvelocita, 0, 120\r\naderenza, 0, 100\r\n"
        "stazione, 0, 8, 300, 0,0,0, 0,0,0, 0,0,0,0, 8,0,0, INIZIO\r\n"
        "stazione, " +
            std::to_string(test_case.length - 1000) +
            ", 2, 300, 0,0,0, 0,0,0, 0,0,0,0, 9,0,0, FINE\r\n");
    auto outcome = tool_test::run_scenario({"plot", c.path()});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // The same limit in bytes holds for both lines, though one is 200 times as long.
    EXPECT_LT(outcome.out.size(), 400000u) << "the picture stays small";
    Picture f(outcome.out);
    // The labels must match exactly and in order, with the axis title after the last tick.
    EXPECT_EQ(f.texts("axis"), [&] {
      auto t = test_case.ticks;
      t.push_back("distance");
      return t;
    }());
    f.expect_inside();
    EXPECT_EQ(f.of_class("station", "plan").size(), 2u);
  }
}

}  // namespace
