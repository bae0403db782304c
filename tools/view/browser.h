// Opens an address in the user's default browser, without waiting for it.
#pragma once

#include <string>

// False when no browser could be started; the caller then prints the address.
bool open_in_browser(const std::string& url);
