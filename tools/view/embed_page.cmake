# Builds the page of "scenario view" into a C++ source at build time: the
# styles and the script go into the HTML, which becomes one string.
#   cmake -DPAGE_DIR=... -DOUTPUT=... -P embed_page.cmake
file(READ ${PAGE_DIR}/index.html html)
file(READ ${PAGE_DIR}/view.css css)
file(READ ${PAGE_DIR}/view.js js)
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
