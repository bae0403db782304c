# The release bundles, made by CPack from the Linux build (scripts/release
# runs it after building the presets linux and windows):
#
#   scenario-VERSION-linux-x64.tar.gz   scenario, pacchetto, pacchetto.exe, the docs, the sample
#   scenario-VERSION-windows-x64.zip    scenario.exe, pacchetto.exe, pacchetto, the docs, the sample
#   scenario_VERSION_amd64.deb          the install layout under /usr
#
# Each bundle is one install component. The two archives hold one folder
# with the tool and both package programs side by side, where "scenario
# pack" looks first. The Debian package is the install layout that "cmake
# --install" also makes: the tool in bin/, the package programs in
# lib/scenario/, the docs and the sample in share/doc/scenario/. The version
# is the project's.
include_guard(GLOBAL)

set(SCENARIO_RELEASE_DIR "${CMAKE_SOURCE_DIR}/build/release"
    CACHE PATH "Where CPack writes the release bundles")

set(windows_tool "${SCENARIO_WINDOWS_BUILD}/tools/scenario.exe")
set(windows_program "${SCENARIO_WINDOWS_BUILD}/app/pacchetto.exe")

# The Debian package's copyright file, in Debian's machine-readable format:
# cmake/debian/copyright.in with the licence's text from LICENSE (from its
# first paragraph on, each line indented, an empty line as " .").
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE licence_lines)
set(EXPAT_TEXT)
set(licence_started FALSE)
foreach(line IN LISTS licence_lines)
  if(line MATCHES "^Permission ")
    set(licence_started TRUE)
  endif()
  if(licence_started)
    if(line STREQUAL "")
      string(APPEND EXPAT_TEXT " .\n")
    else()
      string(APPEND EXPAT_TEXT " ${line}\n")
    endif()
  endif()
endforeach()
string(REGEX REPLACE "\n$" "" EXPAT_TEXT "${EXPAT_TEXT}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/copyright.in ${CMAKE_BINARY_DIR}/debian/copyright
               @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)

# The Debian package's changelog: cmake/debian/changelog, whose first entry
# must be this version's; compressed without a name or a time in its header.
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/debian/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^scenario \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog starts with \"${changelog_top}\": "
                      "give version ${PROJECT_VERSION} an entry of its own first")
endif()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/debian)
execute_process(COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/cmake/debian/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/debian/changelog.gz)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/cmake/debian/changelog)

# The manual page of the installed tool, made from its own help.
set(manual_page ${CMAKE_BINARY_DIR}/man/scenario.1.gz)
add_custom_command(
  OUTPUT ${manual_page}
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:scenario> -DVERSION=${PROJECT_VERSION}
          -DOUTPUT=${manual_page} -P ${CMAKE_SOURCE_DIR}/cmake/manual_page.cmake
  DEPENDS scenario ${CMAKE_SOURCE_DIR}/cmake/manual_page.cmake
  COMMENT "Writing the manual page of scenario from its help")
add_custom_target(manual_page ALL DEPENDS ${manual_page})
install(FILES ${manual_page} DESTINATION share/man/man1)
install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.gz DESTINATION share/doc/scenario)
# What lintian is told to pass over in the Debian package, each with why.
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/lintian-overrides DESTINATION share/lintian/overrides
        RENAME scenario)

# What every bundle carries besides the programs, under FOLDER: the licence
# (as the copyright file in the Debian package), the attribution of the data
# from elsewhere (docs/data-sources.md), this README, the docs and the sample.
function(install_documents folder component)
  set(exclusion)
  if(NOT component STREQUAL "installed")
    set(exclusion EXCLUDE_FROM_ALL)
  endif()
  if(component STREQUAL "installed")
    install(FILES ${CMAKE_BINARY_DIR}/debian/copyright DESTINATION ${folder}
            COMPONENT ${component})
  else()
    install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${folder}
            COMPONENT ${component} ${exclusion})
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${folder}
          COMPONENT ${component} ${exclusion})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs DESTINATION ${folder}
          COMPONENT ${component} ${exclusion}
          FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/samples/Arvena_Colmaggio DESTINATION ${folder}/samples
          COMPONENT ${component} ${exclusion})
endfunction()

install_documents(share/doc/scenario installed)

# The archives: only on request (cpack, or cmake --install --component).
install(TARGETS scenario pacchetto RUNTIME DESTINATION . COMPONENT linux_bundle EXCLUDE_FROM_ALL)
install(PROGRAMS ${windows_program} DESTINATION . COMPONENT linux_bundle EXCLUDE_FROM_ALL)
install_documents(. linux_bundle)
install(PROGRAMS ${windows_tool} ${windows_program} DESTINATION . COMPONENT windows_bundle
        EXCLUDE_FROM_ALL)
install(TARGETS pacchetto RUNTIME DESTINATION . COMPONENT windows_bundle EXCLUDE_FROM_ALL)
install_documents(. windows_bundle)

set(CPACK_PACKAGE_NAME scenario)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Scenario toolkit")
set(CPACK_PACKAGE_CONTACT "Scenario toolkit maintainers <maintainers@scenario-toolkit.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Authoring tools for the scenario packages of a train-driving simulator")
set(CPACK_PACKAGE_DESCRIPTION
    "The command scenario checks, compiles, packs, lists, dumps and plots the\n\
line and train descriptions of a scenario. It comes with the package\n\
programs for Windows and for Linux that it packs a scenario into: a driver\n\
runs the package once to write the compiled scenario and its documents.")
set(CPACK_GENERATOR TGZ ZIP DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_OUTPUT_FILE_PREFIX ${SCENARIO_RELEASE_DIR})
# The Linux tool loses its symbols; the package programs are built stripped.
set(CPACK_STRIP_FILES ON)
# Read by cmake/bundle_generators.cmake, which picks each generator's component.
set(CPACK_SCENARIO_BUILD_DIR ${CMAKE_BINARY_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/bundle_generators.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
