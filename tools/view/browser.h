// Opens an address in the user's default browser, without waiting for it.
#pragma once

#include <string>

// False when no browser could be started; the caller then tells the user to
// open the address.
bool open_in_browser(const std::string& url);

// Collects the program that started the browser once it has ended, so that
// it does not linger; to be called now and then. Nothing to do on Windows.
void reap_browser_starter();
