# cpack -G DEB: orvex_VERSION_ARCH.deb. Configure the build with
# -DCMAKE_INSTALL_PREFIX=/usr: the library folder (/usr/lib/<triplet>) and the programs'
# library search path are chosen at configure time (OrvexInstall.cmake).
if(WIN32 OR CMAKE_CROSSCOMPILING)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvex)
set(CPACK_PACKAGE_VENDOR "Orvex developers")
set(CPACK_PACKAGE_CONTACT "Orvex developers <dev@orvex.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TV programme guide from FidoNet echomail")
set(CPACK_PACKAGE_DESCRIPTION [[
Orvex delivers the television programme guide that a mailing-list robot posts
to a FidoNet echo area, in Russian and code page 866, split into sections.

 * orvex, the extractor: walks one JAM, Squish or *.MSG area, collects the
   robot's postings and writes one programme file per channel and day into a
   programme store. A sysop runs it after tossing or from cron.
 * orvexv, the desktop viewer (Qt 6): a channel's programme for a date, what
   is on now on the watched channels in a scrolling line and in its tray menu.
 * orvexq, the same guide in a terminal.
 * libkelbo, the extractor's message-base library, with its C header.

The manual pages orvex(1), orvexv(1) and orvexq(1) tell how to set it up.]])
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies from the binaries' needs; the shlibs file (with its ldconfig trigger) for
# libkelbo.so.1, which the package carries itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_CUSTOM_INSTALL_VARIABLES "ORVEX_COMPRESS_DOCS=ON")
set(CPACK_ORVEX_CONFIGURED_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/OrvexCPackChecks.cmake)

include(CPack)
