# Read by CPack once for each generator (CPACK_PROJECT_CONFIG_FILE of
# cmake/bundles.cmake): each generator makes one bundle from one install
# component of the Linux build.
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(bundle_component linux_bundle)
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-linux-x64")
elseif(CPACK_GENERATOR STREQUAL "ZIP")
  set(bundle_component windows_bundle)
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-windows-x64")
elseif(CPACK_GENERATOR STREQUAL "DEB")
  set(bundle_component installed)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
else()
  message(FATAL_ERROR "no release bundle is made with the CPack generator ${CPACK_GENERATOR}")
endif()
set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_SCENARIO_BUILD_DIR};scenario;${bundle_component};/")
