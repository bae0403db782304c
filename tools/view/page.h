// The page of "scenario view": its HTML, styles and script are built into the
// tool, so that it needs nothing from the network.
#pragma once

#include <string>

// The page; with data, the scenario's data inlined, for a page that stands
// alone; without, a page that asks its server for the data.
std::string page_html(const std::string* data);

// The page's template as built in, its data marker empty.
std::string_view page_template();
