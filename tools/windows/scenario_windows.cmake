# scenario.exe: one file that needs no DLL beyond Windows' own, with its
# application manifest (the UTF-8 code page).
enable_language(RC)
target_sources(scenario PRIVATE ${CMAKE_CURRENT_LIST_DIR}/scenario.rc)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/scenario.rc PROPERTIES
  OBJECT_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/scenario.manifest)
target_link_options(scenario PRIVATE -static -static-libgcc -static-libstdc++ -s)
