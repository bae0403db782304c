// The editor names documents by URI; the compile reads paths. Only file URIs
// name descriptions on disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The path of a file URI ("file:///home/a/b%20c.txt" is /home/a/b c.txt; on
// Windows "file:///c%3A/x.txt" is c:\x.txt); nullopt for another scheme.
std::optional<std::string> path_of_file_uri(std::string_view uri);

// The URI of another file of the same folder as the file uri names: its last
// segment replaced by name, percent-encoded, so that the rest of it stays
// written as the editor writes it.
std::string sibling_uri(std::string_view uri, std::string_view name);
