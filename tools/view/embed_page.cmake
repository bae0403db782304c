# Builds the page of "scenario view" into a C++ source at build time: the
# styles and the parts of the script go into the HTML, which becomes one
# string.
#   cmake -DPAGE_DIR=... -DOUTPUT=... -P embed_page.cmake
file(READ ${PAGE_DIR}/index.html html)
file(READ ${PAGE_DIR}/view.css css)
# The script's parts share one scope, in this order: each part may use what
# the parts before it declare.
set(js "// The page of \"scenario view\": the ground plan, the panels along the track,
// the time-distance graph, the timetable and check's diagnostics of one
// compiled scenario, drawn on canvases from the data document, and only what
// falls in view, thinned to the pixels it covers.
(() => {
\"use strict\";
")
foreach(part IN ITEMS common labels model plan panels graph details controls main)
  file(READ ${PAGE_DIR}/${part}.js text)
  string(APPEND js "${text}")
endforeach()
string(APPEND js "})();\n")
string(REPLACE "/*STYLE*/" "${css}" html "${html}")
string(REPLACE "/*SCRIPT*/" "${js}" html "${html}")
string(FIND "${html}" ")view_page\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "the page holds the string's own end marker")
endif()
file(WRITE ${OUTPUT}.new
  "// Made from tools/view/page by embed_page.cmake; not to be edited.\n"
  "#include \"tools/view/page.h\"\n\n"
  "std::string_view page_template() {\n"
  "  return R\"view_page(${html})view_page\";\n"
  "}\n")
file(RENAME ${OUTPUT}.new ${OUTPUT})
