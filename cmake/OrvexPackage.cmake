# cpack -G DEB: four packages, split as Debian splits a program from its library:
#   libkelbo1_2.03-2_ARCH.deb, libkelbo-dev_..., orvex_..., orvexv_... (with the Qt viewer).
# Configure the build with -DCMAKE_INSTALL_PREFIX=/usr: the library folder
# (/usr/lib/<triplet>), the programs' library search path and the Debian documents are
# chosen at configure time (OrvexInstall.cmake).
if(WIN32 OR CMAKE_CROSSCOMPILING)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL library development extractor)
if(TARGET orvexv)
  list(APPEND CPACK_COMPONENTS_ALL viewer)
endif()

set(CPACK_PACKAGE_NAME orvex)
set(CPACK_PACKAGE_VENDOR "The Orvex developers")
set(CPACK_PACKAGE_CONTACT "${ORVEX_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ORVEX_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SOURCE orvex)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Until 2.03-1 one package "orvex" held everything: the files that moved to the other
# packages replace it.
set(moved_from "orvex (<< ${ORVEX_DEBIAN_VERSION})")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libkelbo1)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_BREAKS "${moved_from}")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_REPLACES "${moved_from}")
# CPack's own dependency pass over a library in /usr/lib also writes maintainer scripts
# that call ldconfig; the library's dependencies are computed in OrvexCPackChecks.cmake
# instead, and the package activates the ldconfig trigger.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SHLIBDEPS OFF)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/libkelbo1.symbols
  ${CMAKE_BINARY_DIR}/debian/libkelbo1/symbols COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/libkelbo1.triggers
  ${CMAKE_BINARY_DIR}/debian/libkelbo1/triggers COPYONLY)
get_target_property(kelbo_soversion kelbo SOVERSION)
file(WRITE ${CMAKE_BINARY_DIR}/debian/libkelbo1/shlibs
  "libkelbo ${kelbo_soversion} libkelbo1 (>= ${PROJECT_VERSION})\n")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/libkelbo1/shlibs
  ${CMAKE_BINARY_DIR}/debian/libkelbo1/symbols ${CMAKE_BINARY_DIR}/debian/libkelbo1/triggers)
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION [[
library reading FidoNet message areas (JAM, Squish, *.MSG)
libkelbo reads the message areas of a FidoNet mailer, JAM, Squish and
*.MSG, through a small C interface (the kelboapi functions). Its readers
take every on-disk field from little-endian bytes and check every offset
and length: a damaged area gives a status code, never a crash.
.
This package holds the shared library that orvex, the TV guide extractor,
loads.]])

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libkelbo-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libkelbo1 (= ${ORVEX_DEBIAN_VERSION})")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_BREAKS "${moved_from}")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_REPLACES "${moved_from}")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION [[
library reading FidoNet message areas - development files
libkelbo reads the message areas of a FidoNet mailer, JAM, Squish and
*.MSG, through a small C interface (the kelboapi functions).
.
This package holds what a program of your own builds against: the header
kelbo/kelbo.h, the libkelbo.so link and the pkg-config file kelbo.pc.]])

# Dependencies from the binaries' needs (dpkg-shlibdeps), the library at its version.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(CPACK_DEBIAN_EXTRACTOR_PACKAGE_NAME orvex)
set(CPACK_DEBIAN_EXTRACTOR_PACKAGE_DEPENDS "libkelbo1 (= ${ORVEX_DEBIAN_VERSION})")
set(CPACK_DEBIAN_EXTRACTOR_PACKAGE_SUGGESTS orvexv)
set(CPACK_DEBIAN_EXTRACTOR_DESCRIPTION [[
TV programme guide from FidoNet echomail
Orvex delivers the television programme guide that a mailing-list robot
posts to a FidoNet echo area, in Russian and code page 866, split into
sections.
.
 * orvex, the extractor: walks one JAM, Squish or *.MSG area, collects the
   robot's postings and writes one programme file per channel and day into
   a programme store. A sysop runs it after tossing, from cron or from its
   systemd user timer (orvex.timer, not enabled).
 * orvexq, the same guide in a terminal: a day's programme, what is on now,
   search, XMLTV export.
 * tv_grab_orvex, the store as an XMLTV grabber for Tvheadend and the
   XMLTV tools.
.
The manual pages orvex(1), orvexq(1) and tv_grab_orvex(1) tell how to set
it up. The desktop viewer is in the package orvexv.]])

set(CPACK_DEBIAN_VIEWER_PACKAGE_NAME orvexv)
set(CPACK_DEBIAN_VIEWER_PACKAGE_SECTION video)
set(CPACK_DEBIAN_VIEWER_PACKAGE_RECOMMENDS orvex)
set(CPACK_DEBIAN_VIEWER_PACKAGE_BREAKS "${moved_from}")
set(CPACK_DEBIAN_VIEWER_PACKAGE_REPLACES "${moved_from}")
set(CPACK_DEBIAN_VIEWER_DESCRIPTION [[
TV programme guide from FidoNet echomail - desktop viewer
orvexv shows the programme store that orvex writes: a channel's programme
for a date, the programme on now marked, and what is on now on the watched
channels in a scrolling line and in the menu of its tray icon. It can
shrink to a strip of controls.
.
The manual page orvexv(1) tells how to set it up.]])

# Installed as the package wants it: documents compressed, binaries stripped as dh_strip
# strips them (OrvexInstall.cmake).
set(CPACK_CUSTOM_INSTALL_VARIABLES "ORVEX_COMPRESS_DOCS=ON" "ORVEX_PACKAGE_STRIP=ON")
set(CPACK_ORVEX_CONFIGURED_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_ORVEX_HARDENING "${ORVEX_HARDENING}")
set(CPACK_ORVEX_BINARY_DIR "${CMAKE_BINARY_DIR}")
set(CPACK_ORVEX_KELBO_FILE "${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/libkelbo.so.${KELBO_VERSION}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/OrvexCPackChecks.cmake)

include(CPack)
