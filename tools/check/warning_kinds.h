// The kinds of warning that the tools give, each with what it means: what
// --allow accepts, and the lists that docs/guide.md shows. A warning is made
// with one of these values, so a kind outside the list does not compile.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// In the order of the guide's lists: what the readers pass over, the slips
// that compile into something else, then what pack, dump and plot warn about.
enum class Warning : uint8_t {
  general_keyword_case,
  general_keyword_after_section,
  unknown_keyword,
  last_field_unread,
  lines_unread,
  train_unread,
  train_stopped,
  gradient_out_of_order,
  curve_overlap,
  profile_not_from_zero,
  profile_missing,
  station_beyond_line,
  quote_spans_lines,
  error_cap,
  keyword_with_hyphen,
  text_cut_at_comma,
  name_missing,
  extra_value,
  utf16_file,
  utf8_text,
  negative_position,
  beyond_line_end,
  start_after_end,
  times_backwards,
  curve_side,
  curve_class,
  repetition_codes,
  speed_not_multiple_of_5,
  fraction_rounded,
  thousands_point,
  semicolon_or_tab_separated,
  value_cut,
  value_out_of_range,
  near_file_name,
  description_case,
  description_not_carried,
  compiled_file_carried,
  packed_with_errors,
  compile_fault,  // the last: tools/check/warning_kinds.cpp checks that each has its row
};

struct WarningKind {
  Warning warning;
  std::string_view name;  // as the reports and --allow write it
  std::string_view meaning;
};

// Every kind, in the order of the enum and of the guide's lists.
std::span<const WarningKind> warning_kinds();

std::string_view warning_name(Warning warning);

// The kind named so; none when no kind is.
std::optional<Warning> warning_named(std::string_view name);

bool is_warning_kind(std::string_view name);

// The names, comma-separated, for a usage message.
std::string warning_kind_names();
