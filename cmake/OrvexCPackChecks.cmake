# Read by cpack before it builds the packages.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
if(NOT CPACK_ORVEX_CONFIGURED_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "The Debian packages need a build configured with "
    "-DCMAKE_INSTALL_PREFIX=/usr (this one has ${CPACK_ORVEX_CONFIGURED_PREFIX}).")
endif()
if(NOT CPACK_ORVEX_HARDENING)
  message(FATAL_ERROR "The Debian packages need a build with -DORVEX_HARDENING=ON.")
endif()

# Each package's description begins with its own synopsis: none is put before it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CPACK_DEFAULT_PACKAGE_DESCRIPTION_SUMMARY}")

# libkelbo1's dependencies, as dpkg-shlibdeps finds them for the built library (CPack's own
# pass is off for it, see OrvexPackage.cmake).
set(shlibdeps_dir "${CPACK_ORVEX_BINARY_DIR}/debian/libkelbo1-shlibdeps")
file(MAKE_DIRECTORY "${shlibdeps_dir}/debian")
file(WRITE "${shlibdeps_dir}/debian/control" "")
execute_process(COMMAND dpkg-shlibdeps -O "${CPACK_ORVEX_KELBO_FILE}"
  WORKING_DIRECTORY "${shlibdeps_dir}"
  OUTPUT_VARIABLE shlibdeps ERROR_VARIABLE shlibdeps_error RESULT_VARIABLE shlibdeps_result
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT shlibdeps_result EQUAL 0 OR NOT shlibdeps MATCHES "^shlibs:Depends=(.+)$")
  message(FATAL_ERROR "dpkg-shlibdeps on ${CPACK_ORVEX_KELBO_FILE}: ${shlibdeps_error}")
endif()
set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
