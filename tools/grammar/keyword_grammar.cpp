/*
 * Builds the text of a TextMate grammar from the keyword table, so that the colouring follows the
 * table. keyword_patterns selects one description's spellings, turns them into regular
 * expressions, drops repeats and sorts them; keyword_grammar joins them into a single expression
 * and sets it in the JSON. The ordered JSON type keeps the keys in the order written here, so an
 * unchanged table gives the same text again.
 */
#include "tools/grammar/keyword_grammar.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

namespace {

using json = nlohmann::ordered_json;

// "lunghezza percorso" becomes "lunghezza\s+percorso", and a point in a spelling is escaped so
// that it matches only itself.
std::string as_regex(std::string_view spelling) {
  std::string regex;
  for (char c : spelling) {
    if (c == ' ') {
      regex += "\\s+";
    } else if (std::string_view(".^$|?*+()[]{}\\").find(c) != std::string_view::npos) {
      regex += '\\';
      regex += c;
    } else {
      regex += c;
    }
  }
  return regex;
}

bool in(Description description, const KeywordEntry& entry) {
  return entry.description == description;
}

// Called once for each letter-case group. An empty result means the group has no spellings, which
// keyword_grammar tests before adding bars or brackets.
std::string alternatives(const std::vector<KeywordPattern>& patterns, bool any_case) {
  std::string list;
  for (const auto& p : patterns) {
    if (p.any_case != any_case) continue;
    if (!list.empty()) list.push_back('|');
    list.append(p.regex);
  }
  return list;
}

}  // namespace

std::vector<KeywordPattern> keyword_patterns(Description description) {
  std::vector<KeywordPattern> patterns;
  std::set<std::pair<std::string, bool>> seen;
  for (const KeywordEntry& entry : keyword_table()) {
    if (!in(description, entry)) continue;
    for (std::string_view spelling : entry.spellings) {
      KeywordPattern p{as_regex(spelling), entry.letter_case == LetterCase::any};
      // The letter case is part of the key, so a spelling listed both ways is kept twice. insert
      // copies the text, which leaves p free to be moved.
      if (seen.insert({p.regex, p.any_case}).second) patterns.push_back(std::move(p));
    }
  }
  // Alternatives are tried from left to right, so a longer spelling comes before a shorter one
  // that begins it. The length is that of the expression, escapes included, and equal lengths keep
  // the table's order.
  std::stable_sort(patterns.begin(), patterns.end(),
                   [](const KeywordPattern& a, const KeywordPattern& b) {
                     return a.regex.size() > b.regex.size();
                   });
  return patterns;
}

std::string grammar_file_name(Description description) {
  return description == Description::line ? "scenario-line.tmLanguage.json"
                                          : "scenario-train.tmLanguage.json";
}

std::string keyword_grammar(Description description) {
  const std::string language =
      description == Description::line ? "scenario-line" : "scenario-train";
  const auto patterns = keyword_patterns(description);
  std::string keywords = alternatives(patterns, false);
  const std::string any = alternatives(patterns, true);
  if (!any.empty()) {
    if (!keywords.empty()) keywords.push_back('|');
    // The group limits the case-blind match to its own spellings: a and b exact with c in any case
    // give "a|b|(?i:c)".
    keywords.append("(?i:").append(any).append(")");
  }
  // The order of the patterns matters: where two match at the same place, the first listed wins. A
  // first field with a hyphen is thus a comment even if it spells a keyword, but a section header
  // with one stays a header.
  json grammar = {
      {"$schema", "https://raw.githubusercontent.com/martinring/tmlanguage/master/tmlanguage.json"},
      {"name", description == Description::line ? "Line description" : "Train description"},
      {"scopeName", "source." + language},
      {"comment", "Written by tools/grammar/keyword_grammar.cpp from the keyword table."},
      {"patterns",
       {{{"include", "#section"}},
        {{"include", "#comment"}},
        {{"include", "#keyword"}},
        {{"include", "#values"}}}},
      {"repository",
       {{"section",
         {{"comment", "A section header: [generale], [curve], [fine] ..."},
          {"match", "^\\s*(\\[[^\\]\\n]*\\])"},
          {"captures", {{"1", {{"name", "entity.name.section." + language}}}}}}},
        {"comment",
         {{"comment", "A field that holds a hyphen is a comment: the reader skips it"},
          {"match", "^(?=[^,\\n]*-)[^,\\n]*"},
          {"name", "comment.line." + language}}},
        {"keyword",
         {{"comment", "A first field written as one of the keywords of the table"},
          {"match", "^\\s*(" + keywords + ")\\s*(?=,|$)"},
          {"captures", {{"1", {{"name", "keyword.other." + language}}}}}}},
        {"values",
         {{"patterns",
           {{{"match", "\"[^\"\\n]*\"?"}, {"name", "string.quoted.double." + language}},
            {{"match", "(?<![\\w.+])-?\\d+(?:\\.\\d+)?(?![\\w.])"},
             {"name", "constant.numeric." + language}},
            {{"match", ","}, {"name", "punctuation.separator." + language}}}}}}}}};
  return grammar.dump(2) + "\n";
}
