// The kinds of warning that "scenario check" gives, each with what it means:
// what --allow accepts, and the list that docs/guide.md shows.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct WarningKind {
  std::string_view name;
  std::string_view meaning;
};

// Every kind, in the order of the guide's list.
std::span<const WarningKind> warning_kinds();

bool is_warning_kind(std::string_view name);

// The names, comma-separated, for a usage message.
std::string warning_kind_names();
