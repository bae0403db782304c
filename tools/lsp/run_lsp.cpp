#include <iostream>

#include "tools/lsp/inbox.h"
#include "tools/lsp/lsp.h"
#include "tools/lsp/server.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int run_lsp() {
#ifdef _WIN32
  // The lengths count bytes: no CR LF translation either way.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  // The standard streams buffer on their own (the frames are read a byte at
  // a time), and the reading thread must not flush the output that this one writes.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  Inbox inbox(std::cin);
  Server server(std::cout);
  while (!server.exited()) {
    auto frame = inbox.next(server.deadline());
    if (!frame) {
      server.publish_waiting();
      continue;
    }
    if (frame->status == Frame::Status::end) return 1;
    server.receive(std::move(*frame));
  }
  return server.exit_status();
}
