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

set(SCENARIO_WINDOWS_BUILD "${CMAKE_SOURCE_DIR}/build/windows"
    CACHE PATH "The Windows build (preset windows) whose programs the bundles carry")
set(SCENARIO_RELEASE_DIR "${CMAKE_SOURCE_DIR}/build/release"
    CACHE PATH "Where CPack writes the release bundles")

set(windows_tool "${SCENARIO_WINDOWS_BUILD}/tools/scenario.exe")
set(windows_program "${SCENARIO_WINDOWS_BUILD}/app/pacchetto.exe")

# What every bundle carries besides the programs, under FOLDER.
function(install_documents folder component)
  set(exclusion)
  if(NOT component STREQUAL "installed")
    set(exclusion EXCLUDE_FROM_ALL)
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
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
