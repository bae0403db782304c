#include "tools/check/applied_fixes.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "model/utf8.h"
#include "tools/system/failure.h"
#include "tools/system/file_io.h"
#include "tools/system/path_text.h"
#include "tools/system/source_text.h"

namespace fs = std::filesystem;

namespace {

// A description to write anew as the author keeps it: through a link, the
// file it links to, with the permissions it had.
struct Rewrite {
  fs::path target;
  fs::perms perms = fs::perms::none;
  std::string bytes;
  std::vector<AppliedFix> fixes;
};

// Where and how the description at path is to be written; throws when it
// changed since it was checked, or is read-only, which says that it is not
// to be changed.
Rewrite planned(const std::string& path, const std::string& shown, const std::string& checked) {
  if (read_file(path) != checked) {
    throw ToolError(shown + " changed while it was checked: nothing written; run the check again");
  }
  std::error_code ec;
  Rewrite rewrite;
  rewrite.target = fs::canonical(as_path(path), ec);
  if (!ec) rewrite.perms = fs::status(rewrite.target, ec).permissions();
  if (ec) throw ToolError(shown + ": cannot be written");
  if ((rewrite.perms & fs::perms::owner_write) == fs::perms::none) {
    throw ToolError(shown + " is read-only: nothing written");
  }
  return rewrite;
}

}  // namespace

std::vector<const Diagnostic*> fixes_written_together(const std::vector<const Diagnostic*>& fixes) {
  std::vector<const Diagnostic*> chosen;
  for (const Diagnostic* d : fixes) {
    if (d->fix && d->fix->from > 0 && d->fix->to >= d->fix->from && !d->fix->text.empty()) {
      chosen.push_back(d);
    }
  }
  std::sort(chosen.begin(), chosen.end(), [](const Diagnostic* a, const Diagnostic* b) {
    return a->line != b->line ? a->line < b->line : a->fix->from > b->fix->from;
  });
  std::vector<const Diagnostic*> kept;
  for (const Diagnostic* d : chosen) {
    const bool overlaps =
        !kept.empty() && kept.back()->line == d->line && d->fix->to > kept.back()->fix->from;
    if (!overlaps) kept.push_back(d);
  }
  return kept;
}

std::string with_fixes(const std::string& text, const std::vector<const Diagnostic*>& fixes,
                       const std::string& file, std::vector<AppliedFix>& applied) {
  const SourceText lines(text);
  // By line, each line's from its last column back.
  std::map<int, std::vector<const Diagnostic*>> by_line;
  for (const Diagnostic* d : fixes_written_together(fixes)) {
    if (d->line >= 1 && d->line <= lines.line_count()) by_line[d->line].push_back(d);
  }
  std::string out;
  size_t copied = 0;  // the bytes of text up to here are in out
  for (const auto& [row, on_line] : by_line) {
    const std::string_view line = lines.line(row);
    const auto start = static_cast<size_t>(line.data() - text.data());
    std::string mended(line);
    std::string titles;  // in the line's order
    for (const Diagnostic* d : on_line) {
      const QuickFix& fix = *d->fix;
      const auto from = static_cast<size_t>(fix.from);
      const auto to = static_cast<size_t>(fix.to);
      if (to > line.size() + 1) continue;
      mended.replace(from - 1, to - from, fix.text);
      titles.insert(0, titles.empty() ? fix.title : fix.title + "; ");
    }
    if (titles.empty()) continue;
    applied.push_back({file, row, titles, in_utf8(line), in_utf8(mended)});
    out.append(text, copied, start - copied).append(mended);
    copied = start + line.size();
  }
  out.append(text, copied, std::string::npos);
  return out;
}

std::vector<AppliedFix> apply_fixes(const ScenarioFolder& scenario,
                                    const std::vector<Diagnostic>& diagnostics) {
  // Both descriptions are looked at before either is written, so that a
  // refusal leaves both as they were.
  std::vector<Rewrite> rewrites;
  const std::pair<const std::string*, const std::optional<std::string>*> descriptions[] = {
      {&scenario.line_name, &scenario.line_text}, {&scenario.train_name, &scenario.train_text}};
  for (const auto& [name, text] : descriptions) {
    if (!*text) continue;
    const std::string shown = scenario.shown_path(*name);
    std::vector<const Diagnostic*> fixes;
    for (const Diagnostic& d : diagnostics) {
      if (d.fix && d.file == shown) fixes.push_back(&d);
    }
    if (fixes.empty()) continue;
    std::vector<AppliedFix> of_file;
    std::string mended = with_fixes(**text, fixes, shown, of_file);
    if (of_file.empty() || mended == **text) continue;
    const auto source = scenario.sources.find(*name);
    const std::string path =
        source != scenario.sources.end() ? source->second : joined_path(scenario.folder, *name);
    Rewrite rewrite = planned(path, shown, **text);
    rewrite.bytes = std::move(mended);
    rewrite.fixes = std::move(of_file);
    rewrites.push_back(std::move(rewrite));
  }
  std::vector<AppliedFix> applied;
  for (const Rewrite& rewrite : rewrites) {
    write_file(as_text(rewrite.target), rewrite.bytes);
    std::error_code ec;
    fs::permissions(rewrite.target, rewrite.perms, ec);
    applied.insert(applied.end(), rewrite.fixes.begin(), rewrite.fixes.end());
  }
  return applied;
}
