/*
 * Runs the session with the editor. A frame goes from receive to message, which checks the
 * session's state and then answers a request or takes in a notification. Edits do not compile at
 * once: they raise changes_, add to waiting_ and set due_, and the caller's loop calls
 * publish_waiting when deadline passes. One analysis is kept with the value of changes_ it was
 * made at, so a later change makes it stale. Requests then choose whether a stale one will do, a
 * new compile is needed, or neither.
 */
#include "tools/lsp/server.h"

#include <algorithm>

#include "tools/lsp/completion.h"
#include "tools/lsp/definition.h"
#include "tools/lsp/file_uri.h"
#include "tools/lsp/hover.h"
#include "tools/lsp/inlay_hints.h"
#include "tools/lsp/outline.h"
#include "tools/lsp/published_diagnostics.h"
#include "tools/lsp/quick_fixes.h"
#include "tools/lsp/rpc.h"
#include "tools/lsp/semantic_tokens.h"
#include "tools/system/failure.h"
#include "tools/system/path_text.h"

namespace {

// A code action request that names the kinds it wants and asks for source
// actions ("source", or "source.fixAll" as editors ask on save) rather than
// quick fixes.
bool asks_for_source_actions(const nlohmann::json& params) {
  const auto context = params.find("context");
  if (context == params.end() || !context->is_object()) return false;
  const auto only = context->find("only");
  if (only == context->end() || !only->is_array()) return false;
  // Either kind anywhere in the list is enough; the names are compared whole.
  for (const auto& kind : *only) {
    if (kind == "source" || kind == "source.fixAll") return true;
  }
  return false;
}

}  // namespace

void Server::receive(Frame frame) {
  if (frame.status == Frame::Status::broken_header) {
    // The refusals in this method carry a null id, because no message has been parsed to take one
    // from.
    send(rpc::error(nullptr, rpc::parse_error, frame.fault));
    return;
  }
  if (rpc::nested_deeper_than(frame.body, rpc::deepest_nesting)) {
    send(rpc::error(
        nullptr, rpc::invalid_request,
        "the message nests deeper than " + std::to_string(rpc::deepest_nesting) + " levels"));
    return;
  }
  // With exceptions turned off, bad JSON comes back as a discarded value, tested below.
  auto parsed = nlohmann::json::parse(frame.body, nullptr, false);
  // The body is not needed beside what was parsed from it.
  std::string().swap(frame.body);
  if (parsed.is_discarded()) {
    send(rpc::error(nullptr, rpc::parse_error, "the message is not JSON"));
    return;
  }
  message(parsed);
}

void Server::message(nlohmann::json& message) {
  const auto method_at = message.is_object() ? message.find("method") : message.end();
  if (method_at == message.end() || !method_at->is_string()) {
    // A response to a request of ours needs no answer.
    if (message.is_object() && (message.contains("result") || message.contains("error"))) return;
    const auto id = message.is_object() && message.contains("id") ? message["id"] : nullptr;
    send(rpc::error(id, rpc::invalid_request, "a message without a method"));
    return;
  }
  const std::string method = method_at->get<std::string>();
  // Absent parameters become an empty object, so that a handler looking for a member fails with a
  // JSON exception, answered as bad parameters.
  if (!message.contains("params")) message["params"] = nlohmann::json::object();
  nlohmann::json& params = message["params"];
  // Without an id it is a notification. "exit" is obeyed in any state; the others are dropped
  // before initialisation and after shutdown.
  if (!message.contains("id")) {
    if (method == "exit") {
      exited_ = true;
    } else if (initialized_ && !shut_down_) {
      try {
        notification(method, params);
      } catch (const nlohmann::json::exception&) {
        // A notification gets no answer, not even for bad parameters.
      }
    }
    return;
  }
  const auto& id = message["id"];
  if (!initialized_ && method != "initialize") {
    send(rpc::error(id, rpc::server_not_initialized, "the server has not been initialised"));
    return;
  }
  if (shut_down_) {
    send(rpc::error(id, rpc::invalid_request, "the server has been shut down"));
    return;
  }
  // The order of the handlers matters: JSON exceptions derive from std::exception and must be
  // caught before it to be told as bad parameters. Failure derives from nothing and needs a
  // handler of its own.
  try {
    send(rpc::response(id, request(method, params)));
  } catch (const rpc::Failure& failure) {
    send(rpc::error(id, failure.code, failure.message));
  } catch (const nlohmann::json::exception& e) {
    send(rpc::error(id, rpc::invalid_params, std::string("bad parameters: ") + e.what()));
  } catch (const std::exception& e) {
    send(rpc::error(id, rpc::internal_error, e.what()));
  }
}

nlohmann::json Server::request(const std::string& method, const nlohmann::json& params) {
  if (method == "initialize") {
    if (initialized_) throw rpc::Failure{rpc::invalid_request, "the server is already initialised"};
    initialized_ = true;
    // Whether the editor registers file watchers that the server asks for.
    const nlohmann::json* at = &params;
    // Steps down one key at a time, as the editor may leave out any level; a gap ends the walk
    // with null.
    for (const char* key :
         {"capabilities", "workspace", "didChangeWatchedFiles", "dynamicRegistration"}) {
      const auto found = at->is_object() ? at->find(key) : at->end();
      if (!at->is_object() || found == at->end()) {
        at = nullptr;
        break;
      }
      at = &*found;
    }
    // Just a JSON true counts. The flag decides both whether watchers are registered once the
    // editor is initialised and whether publish_waiting looks at file times itself.
    watched_ = at != nullptr && *at == true;
    return initialize_result();
  }
  if (method == "shutdown") {
    shut_down_ = true;
    return nullptr;
  }
  if (method == "textDocument/hover") {
    const Document& document = document_of(params);
    const TextPosition at = position_from_json(params.at("position"));
    // An analysis older than the text will do here, provided the line itself is untouched; that
    // saves a compile for each hover.
    const Analysis* analysis = last_analysis(document);
    // A line written since the compile was not read by it.
    if (!line_before_edits(document.edits, at.line)) analysis = nullptr;
    return hover(document, analysis, at);
  }
  if (method == "textDocument/completion") {
    const Document& document = document_of(params);
    return completion(document, last_analysis(document), position_from_json(params.at("position")));
  }
  if (method == "textDocument/codeAction") {
    const Document& document = document_of(params);
    // Edits must fit the text as it stands, so a stale analysis is not used. The settled one is
    // then null and the list empty until the next compile.
    if (asks_for_source_actions(params)) return fix_all(settled_analysis(document), document.uri);
    return quick_fixes(settled_analysis(document), document.uri, params.at("range"),
                       params.value("context", nlohmann::json::object()));
  }
  if (method == "textDocument/definition") {
    const Document& document = document_of(params);
    // Compiles first if anything changed, since the place sent back must be right for the present
    // text.
    return definition(document, current_analysis(document),
                      position_from_json(params.at("position")));
  }
  if (method == "textDocument/inlayHint") {
    const Document& document = document_of(params);
    return inlay_hints(document, last_analysis(document), params.at("range"));
  }
  if (method == "textDocument/foldingRange") return folding_ranges(document_of(params));
  if (method == "textDocument/semanticTokens/full") return semantic_tokens(document_of(params));
  if (method == "textDocument/documentSymbol") {
    const Document& document = document_of(params);
    return outline(document, last_analysis(document));
  }
  throw rpc::Failure{rpc::method_not_found, "no method " + method};
}

void Server::notification(const std::string& method, nlohmann::json& params) {
  if (method == "textDocument/didOpen") {
    auto& item = params.at("textDocument");
    const std::string uri = item.at("uri").get<std::string>();
    // The text is moved out of the message and not copied, which is why params is not const. The
    // URI was copied out before.
    documents_.open(uri, std::move(item.at("text").get_ref<std::string&>()),
                    item.value("version", 0));
    wait_for_pause(uri);
  } else if (method == "textDocument/didChange") {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    documents_.change(uri, params.at("contentChanges"),
                      params.at("textDocument").value("version", 0));
    wait_for_pause(uri);
  } else if (method == "textDocument/didSave") {
    // A save counts as a change although the text stays the same, so the description is analysed
    // anew.
    wait_for_pause(params.at("textDocument").at("uri").get<std::string>());
  } else if (method == "textDocument/didClose") {
    closed(params.at("textDocument").at("uri").get<std::string>());
  } else if (method == "workspace/didChangeWatchedFiles") {
    files_changed(params.at("changes"));
  } else if (method == "initialized" && watched_) {
    // The descriptions of any folder, as the editor finds them on disk.
    const nlohmann::json watchers = {{{"globPattern", "**/*_linea.txt"}},
                                     {{"globPattern", "**/*-.txt"}}};
    // This is a request to the editor, with a number that makes its id unique. The reply has a
    // result or an error but no method, and message drops it.
    send({{"jsonrpc", "2.0"},
          {"id", "watch-" + std::to_string(next_request_++)},
          {"method", "client/registerCapability"},
          {"params",
           {{"registrations",
             {{{"id", "descriptions-on-disk"},
               {"method", "workspace/didChangeWatchedFiles"},
               {"registerOptions", {{"watchers", watchers}}}}}}}}});
  }
  // initialized, $/cancelRequest, settings and the like need nothing.
}

void Server::send(const nlohmann::json& message) {
  // Bytes that are not UTF-8, as a path or an exception's text may hold, are written as U+FFFD; by
  // default dump would throw on them.
  write_frame(out_, message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

nlohmann::json Server::initialize_result() const {
  // Change 2 asks for incremental edits, the form that didChange hands to documents_.change. The
  // UTF-16 encoding is the one in which the ranges are counted.
  return {{"capabilities",
           {{"positionEncoding", "utf-16"},
            {"textDocumentSync",
             {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
            {"hoverProvider", true},
            {"completionProvider", {{"resolveProvider", false}}},
            {"documentSymbolProvider", true},
            {"definitionProvider", true},
            {"inlayHintProvider", true},
            {"foldingRangeProvider", true},
            {"semanticTokensProvider", {{"legend", semantic_tokens_legend()}, {"full", true}}},
            {"codeActionProvider", {{"codeActionKinds", {"quickfix", "source.fixAll"}}}}}},
          {"serverInfo", {{"name", "scenario"}, {"version", SCENARIO_VERSION}}}};
}

std::optional<Clock::time_point> Server::deadline() const {
  // The earlier of the two times, or none when neither is set.
  if (!due_) return disk_check_;
  if (!disk_check_) return due_;
  return std::min(*due_, *disk_check_);
}

void Server::diagnose_folder(const std::string& path) {
  // Takes the path of a file and uses the folder that holds it. To name a folder itself, end it
  // with a slash: the parent of "a/b/" is "a/b". An empty path picks every open document.
  const std::string folder = as_text(as_path(path).parent_path());
  bool any = false;
  for (const Document* document : documents_.all()) {
    if (path.empty() || as_text(as_path(document->path).parent_path()) == folder) {
      waiting_.insert(document->uri);
      any = true;
    }
  }
  // With no open document in that folder the analysis is left valid and no compile is set.
  if (!any) return;
  ++changes_;
  due_ = Clock::now() + pause_;
}

void Server::files_changed(const nlohmann::json& changes) {
  for (const auto& change : changes) {
    const std::string uri = change.at("uri").get<std::string>();
    const auto path = path_of_file_uri(uri);
    if (!path) continue;
    // A file gone (type 3) keeps no diagnostics of its own.
    if (change.value("type", 0) == 3 && documents_.find(uri) == nullptr && shown_.count(uri)) {
      send_diagnostics({{"uri", uri}, {"diagnostics", nlohmann::json::array()}});
    }
    // Open documents beside the changed file may have been compiled with it, so they are diagnosed
    // again.
    diagnose_folder(*path);
  }
}

bool Server::disk_changed() const {
  if (!analysis_) return false;
  for (const EditedFile* file : {&analysis_->edited.line, &analysis_->edited.train}) {
    // An open file's text comes from the editor, so its time on disk says nothing about the
    // analysis.
    if (file->open || file->path.empty()) continue;
    if (file == &analysis_->edited.train && analysis_->edited.train_stand_in) continue;
    // Any difference counts, not just a later time, so an older copy put back is noticed, and so
    // is a file that has gone.
    if (written_time(file->path) != file->written) return true;
  }
  return false;
}

void Server::send_diagnostics(nlohmann::json params) {
  const std::string uri = params["uri"].get<std::string>();
  // The version of the text they were found in, for an open document.
  if (const Document* document = documents_.find(uri)) params["version"] = document->version;
  // Keeps shown_ equal to the URIs whose last list was not empty. publish_waiting relies on it to
  // find lists to clear, so diagnostics must be sent through here.
  if (params["diagnostics"].empty()) {
    shown_.erase(uri);
  } else {
    shown_.insert(uri);
  }
  send(rpc::notification("textDocument/publishDiagnostics", std::move(params)));
}

void Server::wait_for_pause(const std::string& uri) {
  ++changes_;
  waiting_.insert(uri);
  // Each change puts the compile off again: with a pause of 300 ms, changes at 0 and 200 ms lead
  // to one compile at 500 ms.
  due_ = Clock::now() + pause_;
}

void Server::closed(const std::string& uri) {
  // Closing comes first, so that the list taken below no longer holds this document.
  documents_.close(uri);
  waiting_.erase(uri);
  ++changes_;
  auto open = documents_.all();
  // With nothing open there is no document to compile from: the closed one's faults are cleared
  // and the looks at the disk stop.
  if (open.empty()) {
    send_diagnostics({{"uri", uri}, {"diagnostics", nlohmann::json::array()}});
    disk_check_.reset();
    return;
  }
  // The others may have been compiled with the closed document's unsaved text, so they all wait
  // for a new compile.
  for (const Document* document : open) waiting_.insert(document->uri);
  due_ = Clock::now() + pause_;
}

void Server::publish_waiting() {
  const auto now = Clock::now();
  if (disk_check_ && now >= *disk_check_) {
    // Cleared here and set again at the end, so the next look comes a full period after this one.
    // A change found now sets due_ a pause ahead and is compiled in a later call.
    disk_check_.reset();
    if (disk_changed()) diagnose_folder(analysis_->edited.scenario.folder + "/");
  }
  if (due_ && now >= *due_) {
    due_.reset();
    // One analysis reports on both descriptions, so when both are waiting the second is found here
    // and not published twice.
    std::set<std::string> published;
    for (const auto& uri : waiting_) {
      const Document* document = documents_.find(uri);
      if (document == nullptr || published.count(uri) != 0) continue;
      std::vector<nlohmann::json> params;
      try {
        const Analysis* analysis = current_analysis(*document);
        if (analysis == nullptr) continue;
        params = publish_params(*analysis, shown_);
      } catch (const std::exception& e) {
        // A failed compile becomes a fault of the document itself, and the loop goes on to the
        // rest.
        params = {whole_document_params(uri, e.what())};
      }
      for (auto& p : params) {
        published.insert(p["uri"].get<std::string>());
        send_diagnostics(std::move(p));
      }
    }
    waiting_.clear();
    // The diagnostics of a file that went away, neither open nor on disk.
    const std::set<std::string> shown = shown_;
    // Walks a copy, because send_diagnostics erases from shown_ and would invalidate the iterator.
    for (const auto& uri : shown) {
      if (published.count(uri) != 0 || documents_.find(uri) != nullptr) continue;
      const auto path = path_of_file_uri(uri);
      if (path && !written_time(*path)) {
        send_diagnostics({{"uri", uri}, {"diagnostics", nlohmann::json::array()}});
      }
    }
  }
  // Without the editor's word on the files, their times tell.
  if (!watched_ && !disk_check_ && !documents_.all().empty()) {
    disk_check_ = Clock::now() + disk_check_period;
  }
}

bool Server::analysed(const Document& document) const {
  // The analysis must exist, be made since the last change, and be of a scenario that holds this
  // document.
  return analysis_ && analysed_changes_ == changes_ &&
         (analysis_->edited.line.uri == document.uri ||
          analysis_->edited.train.uri == document.uri);
}

const Analysis* Server::current_analysis(const Document& document) {
  if (!analysed(document)) {
    // Pointers given out earlier end here. Clearing first also means that if analyse throws, no
    // old analysis is left under the new count.
    analysis_.reset();
    analysed_changes_ = changes_;
    // Edits are recorded relative to the text last compiled, which hover uses to tell whether a
    // line has changed, so they start afresh with the compile.
    documents_.forget_edits();
    const auto start = Clock::now();
    analysis_ = analyse(document, documents_);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    // Slow compiles wait longer: one of 200 ms asks for a pause of 600 ms, kept within the two
    // limits.
    pause_ = std::clamp(3 * took, shortest_pause, longest_pause);
  }
  return analysis_ ? &*analysis_ : nullptr;
}

const Analysis* Server::last_analysis(const Document& document) {
  // Staleness is not checked: an analysis that covers the document is returned as it is, and a
  // compile runs just when the kept one is of other files or absent.
  if (analysis_ &&
      (analysis_->edited.line.uri == document.uri || analysis_->edited.train.uri == document.uri)) {
    return &*analysis_;
  }
  return current_analysis(document);
}

const Analysis* Server::settled_analysis(const Document& document) const {
  // Does not compile: null tells the caller that the text has moved on or was not analysed.
  return analysed(document) ? &*analysis_ : nullptr;
}

const Document& Server::document_of(const nlohmann::json& params) const {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  const Document* document = documents_.find(uri);
  // Requests work on the editor's text, so a document that was not opened is refused and not read
  // from disk.
  if (document == nullptr)
    throw rpc::Failure{rpc::invalid_params, "the document is not open: " + uri};
  return *document;
}
