#include "tools/cli/out_of_memory.h"

#include <unistd.h>

#include <cstdlib>
#include <new>

#include "tools/system/failure.h"
#include "tools/system/temp_folder.h"

namespace {

// Set aside at start and given back when memory runs out, so that removing
// the temporary folders has some to work with.
void* reserve = nullptr;
constexpr size_t reserve_bytes = size_t{1} << 20;

// A second failure while the first is handled: nothing more can be done.
[[noreturn]] void out_again() {
  constexpr char message[] = "scenario: out of memory\n";
  (void)!write(STDERR_FILENO, message, sizeof message - 1);
  _exit(exit_fault);
}

[[noreturn]] void out_of_memory() {
  std::free(reserve);
  reserve = nullptr;
  std::set_new_handler(out_again);
  remove_temp_folders_before_ending();
  out_again();
}

// Memory may run out before main, while the tool's own statics are set up:
// from the first of them on, running out ends the tool with its message too.
struct HandledFromTheStart {
  HandledFromTheStart() { std::set_new_handler(out_again); }
};
__attribute__((init_priority(101))) HandledFromTheStart handled_from_the_start;

}  // namespace

void end_cleanly_when_memory_runs_out() {
  reserve = std::malloc(reserve_bytes);
  // Without it a work folder could not be removed when memory runs out
  // later: the tool ends here, before it makes one.
  if (reserve == nullptr) out_again();
  std::set_new_handler(out_of_memory);
}
