// What a file handed to "scenario dump" holds when it is not named as a
// compiled file: a package, one of the two descriptions, or something else.
#pragma once

#include <string>
#include <string_view>

enum class InputKind { package, line_description, train_description, other };

// A package begins with the package program, an executable, and goes on
// past the space kept for it; a description is told by its name or, under another
// name, by the keywords of its general section.
InputKind input_kind(const std::string& name, std::string_view bytes);

// What to say about a file of kind (not a package) given where a compiled
// file or a package was expected.
std::string not_dumpable(const std::string& path, InputKind kind);
