# CLI11 and nlohmann-json for a cross-build: both are header-only, installed
# on the build machine under its own include folder. The Windows compile must
# not search that folder (its C library headers would shadow the target's), so
# each library's header folder is linked into a folder of its own in the build
# tree, and that folder alone goes on the include path, under the targets that
# find_package would have given.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(library IN ITEMS "CLI11;CLI/CLI.hpp;CLI" "nlohmann_json;nlohmann/json.hpp;nlohmann")
  list(GET library 0 name)
  list(GET library 1 header)
  list(GET library 2 folder)
  find_path(${name}_HOST_INCLUDE ${header} PATHS /usr/include /usr/local/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${name}_HOST_INCLUDE)
    message(FATAL_ERROR "${header} not found on the build machine (install ${name})")
  endif()
  file(CREATE_LINK ${${name}_HOST_INCLUDE}/${folder} ${host_headers}/${folder} SYMBOLIC)
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${host_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_headers})
