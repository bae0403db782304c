// How a subcommand fails: the message goes to standard error and the kind
// decides the exit status.
#pragma once

#include <stdexcept>
#include <string>

// Bad usage of the command (exit status 2).
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Bad input or a file that cannot be read or written (exit status 1).
struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr int exit_clean = 0;
constexpr int exit_fault = 1;
constexpr int exit_usage = 2;
