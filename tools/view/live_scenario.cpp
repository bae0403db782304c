#include "tools/view/live_scenario.h"

#include <algorithm>
#include <filesystem>

#include "tools/check/check_scenario.h"
#include "tools/description/folder_names.h"
#include "tools/description/scenario_folder.h"
#include "tools/system/failure.h"
#include "tools/system/path_text.h"
#include "tools/view/view_data.h"

namespace fs = std::filesystem;

namespace {

// The data as the page reads it. Names and messages may hold bytes that are
// not UTF-8 (a file name in another encoding): they are replaced, not thrown on.
std::string page_text(const nlohmann::json& data) {
  return data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The descriptions of the folder that are not the scenario's: the line
// descriptions of other routes and the other trains of its route.
std::vector<std::string> other_descriptions(const ScenarioFolder& scenario) {
  std::vector<std::string> others;
  std::error_code ec;
  const std::string prefix = scenario.route + "_";
  for (const auto& entry : fs::directory_iterator(as_path(scenario.folder), ec)) {
    const std::string name = as_text(entry.path().filename());
    if (name == scenario.line_name || name == scenario.train_name) continue;
    if (name_ends_with(name, "_linea.txt") ||
        (name.size() > prefix.size() + 5 && name_starts_with(name, prefix) &&
         name_ends_with(name, "-.txt"))) {
      others.push_back(name);
    }
  }
  std::sort(others.begin(), others.end());
  return others;
}

}  // namespace

std::string compile_view_data(const ViewInput& input, std::optional<TempFolder>& extracted,
                              ViewInput* found) {
  ScenarioFolder scenario = folder_or_package(input.path, input.route, input.train, extracted);
  if (found != nullptr) *found = {input.path, scenario.route, scenario.train, input.running};
  // With the route and the train kept, a description gone is found missing
  // here rather than by the search for one.
  if (!scenario.line_text) {
    throw ToolError(scenario.shown_path(scenario.line_name) + ": no such line description");
  }
  if (!scenario.train_text) {
    throw ToolError(scenario.shown_path(scenario.train_name) + ": no such train description");
  }
  if (extracted) {
    // The work folder goes when the viewer ends: the files are named by the
    // package they are in.
    for (const std::string* name : {&scenario.line_name, &scenario.train_name}) {
      scenario.sources[*name] = input.path + "(" + *name + ")";
    }
  }
  nlohmann::json data;
  const CheckReport report = check_and_recover(scenario, input.running);
  if (report.left_out.empty()) {
    data = view_data(scenario, *report.run, report.diagnostics, input.running);
  } else {
    // The lines placed are found in the descriptions as the compile drawn
    // read them: a reader stops at a fault, and the lines after it would be
    // lost.
    ScenarioFolder recovered = scenario;
    recovered.line_text = report.recovered_line_text;
    recovered.train_text = report.recovered_train_text;
    data = view_data(scenario, *report.run, report.diagnostics, input.running,
                     {report.left_out, &recovered});
  }
  if (!extracted && !input.route.empty()) {
    const std::vector<std::string> others = other_descriptions(scenario);
    if (!others.empty()) {
      std::string list;
      for (const auto& name : others) list += (list.empty() ? "" : ", ") + name;
      data["notice"] =
          "the folder holds other descriptions too (" + list + "): showing route " +
          scenario.route + ", train " + scenario.train +
          ", as when scenario view started (start it with --route and --train to show another)";
    }
  }
  return page_text(data);
}

LiveScenario::LiveScenario(ViewInput input) : input_(std::move(input)) {
  seen_ = stamp();
  data_ = compile_view_data(input_, extracted_, &input_);
  version_ = 1;
}

// The names, sizes and modification times of the files the scenario comes
// from: every file of the folder, or the package.
std::string LiveScenario::stamp() const {
  std::string text;
  std::error_code ec;
  auto add = [&](const fs::path& file) {
    std::error_code e;
    auto size = fs::file_size(file, e);
    auto time = fs::last_write_time(file, e);
    text += as_text(file.filename()) + ":" + std::to_string(e ? 0 : size) + ":" +
            std::to_string(time.time_since_epoch().count()) + "\n";
  };
  if (fs::is_directory(as_path(input_.path), ec)) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(as_path(input_.path), ec)) {
      if (entry.is_regular_file(ec)) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) add(file);
  } else {
    add(as_path(input_.path));
  }
  return text;
}

bool LiveScenario::refresh() {
  std::string now = stamp();
  if (now == seen_) {
    moving_.reset();
    return false;
  }
  // Many editors save in place: the file is emptied, then written, perhaps in
  // several writes. A change is compiled once the files have held still from
  // one look to the next, so that the page does not show, even for a moment,
  // the fault of a description caught half saved.
  if (moving_ != now) {
    moving_ = std::move(now);
    return false;
  }
  seen_ = std::move(*moving_);
  moving_.reset();
  // A description renamed or removed, or a save slower than a look: the page
  // says so, and the next save puts it right.
  try {
    data_ = compile_view_data(input_, extracted_);
  } catch (const UsageError& e) {
    data_ = page_text(view_failure(e.what()));
  } catch (const ToolError& e) {
    data_ = page_text(view_failure(e.what()));
  }
  ++version_;
  return true;
}
