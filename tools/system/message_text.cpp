/*
 * Puts text in quotes and lengths in metres for messages.
 */
#include "tools/system/message_text.h"

#include "model/utf8.h"

std::string in_quotes(std::string_view text) { return "\"" + in_utf8(text) + "\""; }

std::string metres(int64_t m) { return std::to_string(m) + " m"; }
