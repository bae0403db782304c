# "scenario view": its server (Boost.Beast, header-only, from Debian's
# libboost-dev) and its page, built into the tool from tools/view/page.
file(GLOB VIEW_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/view/page/*)
set(VIEW_PAGE_CPP ${CMAKE_CURRENT_BINARY_DIR}/view_page.cpp)
add_custom_command(
  OUTPUT ${VIEW_PAGE_CPP}
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/view/page
          -DOUTPUT=${VIEW_PAGE_CPP} -P ${CMAKE_CURRENT_SOURCE_DIR}/view/embed_page.cmake
  DEPENDS ${VIEW_PAGE_FILES} ${CMAKE_CURRENT_SOURCE_DIR}/view/embed_page.cmake
  COMMENT "Building the page of scenario view into the tool")
tool_library(view FOLDERS view LINKS tools_check)
target_sources(tools_view PRIVATE ${VIEW_PAGE_CPP})

use_boost_headers(tools_view boost/beast.hpp)
target_compile_definitions(tools_view PRIVATE BOOST_ASIO_NO_DEPRECATED)
if(WIN32)
  target_compile_definitions(tools_view PRIVATE _WIN32_WINNT=0x0601 WIN32_LEAN_AND_MEAN NOMINMAX)
  target_link_libraries(tools_view PUBLIC ws2_32 mswsock)
endif()
