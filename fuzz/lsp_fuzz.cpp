// The language server as an editor talks to it: the input is the stream of
// framed messages that the editor sends, each "Content-Length" header and its
// JSON body, with every "$DIR" in a body standing for a fresh folder of this
// process, so that the documents' URIs may name files there.
//
// Invariants: the server never throws; what it writes is a stream of whole
// frames, each one JSON object; it writes nothing to the folder, which stays
// empty (the compiles go to folders of their own).
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "tools/lsp/framing.h"
#include "tools/lsp/server.h"

namespace {

std::string with_folder(std::string text, const std::string& folder) {
  const std::string mark = "$DIR";
  for (size_t at = text.find(mark); at != std::string::npos;
       at = text.find(mark, at + folder.size())) {
    text.replace(at, mark.size(), folder);
  }
  return text;
}

// Every frame the server wrote is whole and holds one JSON object.
void check_output(const std::string& written) {
  std::istringstream in(written);
  FrameReader reader(in);
  for (;;) {
    const Frame frame = reader.next();
    if (frame.status == Frame::Status::end) break;
    if (frame.status != Frame::Status::message) invariant_broken("the server wrote a broken frame");
    const auto message = nlohmann::json::parse(frame.body, nullptr, false);
    if (message.is_discarded() || !message.is_object()) {
      invariant_broken("the server wrote a frame that is no JSON object: " + frame.body);
    }
  }
  if (in.peek() != std::char_traits<char>::eof()) {
    invariant_broken("the server's output ends inside a frame");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n) {
  static ScratchArea scratch;
  const std::string& folder = scratch.fresh_folder();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), n));
  std::ostringstream out;
  Server server(out);
  FrameReader reader(in);
  for (;;) {
    Frame frame = reader.next();
    if (frame.status == Frame::Status::end) break;
    frame.body = with_folder(std::move(frame.body), folder);
    server.receive(std::move(frame));
    if (server.exited()) break;
  }
  check_output(out.str());
  if (!std::filesystem::is_empty(folder)) {
    invariant_broken("the server wrote into the documents' folder");
  }
  if (!scratch.strays().empty()) invariant_broken("a file was written outside the scratch folder");
  return 0;
}
