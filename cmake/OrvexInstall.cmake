# cmake --install: the programs, the message-base library with its header, and on Linux
# the desktop entry, the icons, the manual pages, the systemd user units and the
# documentation. Every file belongs to one component, one Debian package each
# (OrvexPackage.cmake):
#   library      libkelbo1     libkelbo.so.1
#   development  libkelbo-dev  kelbo/kelbo.h, libkelbo.so, kelbo.pc
#   extractor    orvex         orvex, orvexq, tv_grab_orvex, their manual pages, the
#                              systemd units, the README and the example
#   viewer       orvexv        the Qt viewer, its desktop entry, icons, manual page

install(TARGETS orvex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT extractor)
install(TARGETS kelbo
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT library
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(FILES ${CMAKE_SOURCE_DIR}/kelbo/include/kelbo/kelbo.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kelbo COMPONENT development)

if(WIN32)
  return()
endif()

# Where orvex finds libkelbo.so.1. In a library folder the dynamic loader searches by itself
# (the package's /usr/lib/<triplet>) no search path is recorded, as Debian wants. Under any
# other prefix (/usr/local, /opt/orvex, ~/.local) the loader would need ldconfig or
# LD_LIBRARY_PATH: there the program carries a run path relative to its own place, so
# the installed tree works wherever it is put.
# The pkg-config file follows the same rule: relative to its own place there.
list(FIND CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES "${CMAKE_INSTALL_FULL_LIBDIR}" system_libdir)
file(RELATIVE_PATH KELBO_PC_LIBDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH KELBO_PC_INCLUDEDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
if(system_libdir EQUAL -1)
  file(RELATIVE_PATH lib_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  set_target_properties(orvex PROPERTIES INSTALL_RPATH "\$ORIGIN/${lib_from_bin}")
  file(RELATIVE_PATH prefix_from_pc ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
  string(REGEX REPLACE "/$" "" prefix_from_pc "${prefix_from_pc}")
  set(KELBO_PC_PREFIX "\${pcfiledir}/${prefix_from_pc}")
else()
  set(KELBO_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
endif()

get_target_property(KELBO_VERSION kelbo VERSION)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kelbo.pc.in ${CMAKE_BINARY_DIR}/kelbo.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/kelbo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT development)

set(component_of_orvex extractor)
set(component_of_orvexq extractor)
set(component_of_tv_grab_orvex extractor)
set(component_of_orvexv viewer)
foreach(program orvexq orvexv tv_grab_orvex)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
      COMPONENT ${component_of_${program}})
  endif()
endforeach()

# A package's binaries stripped as dh_strip does: symbols, and the .comment and .note
# sections that only name the compiler (ORVEX_PACKAGE_STRIP, set by the package build).
function(orvex_install_strip component file)
  set(options --remove-section=.comment --remove-section=.note)
  if(file MATCHES "\\.so")
    list(APPEND options --strip-unneeded)
  endif()
  install(CODE "
    if(ORVEX_PACKAGE_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" ${options}
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${file}\" COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT ${component})
endfunction()
orvex_install_strip(library ${CMAKE_INSTALL_LIBDIR}/libkelbo.so.${KELBO_VERSION})
foreach(program orvex orvexq orvexv tv_grab_orvex)
  if(TARGET ${program})
    orvex_install_strip(${component_of_${program}} ${CMAKE_INSTALL_BINDIR}/${program})
  endif()
endforeach()

if(TARGET orvexv)
  install(FILES ${CMAKE_SOURCE_DIR}/viewer/ui/orvexv.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT viewer)
  orvex_icons(icon_pngs)
  foreach(size png IN ZIP_LISTS ORVEX_ICON_SIZES icon_pngs)
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      COMPONENT viewer)
  endforeach()
  install(FILES ${ORVEX_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    COMPONENT viewer)
endif()

# Manual pages, compressed as Debian ships them (gzip -9n: no name, no time stamp, so the
# same page gives the same bytes).
# A program's page is docs/man/PROGRAM.1; it is installed with the program.
set(man_compressed)
foreach(program orvex orvexq orvexv tv_grab_orvex)
  set(source ${CMAKE_SOURCE_DIR}/docs/man/${program}.1)
  if(NOT TARGET ${program} OR NOT EXISTS ${source})
    continue()
  endif()
  set(packed ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9n -c ${source} > ${packed}
    DEPENDS ${source} VERBATIM)
  list(APPEND man_compressed ${packed})
  install(FILES ${packed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT ${component_of_${program}})
endforeach()
add_custom_target(orvex_man_pages ALL DEPENDS ${man_compressed})

# The systemd user units: orvex --quiet every 30 minutes, once a user enables the timer.
# systemd looks for user units in lib/systemd/user of /usr and in share/systemd/user of
# every other data folder (~/.local/share, /usr/local/share).
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(ORVEX_USER_UNIT_DIR lib/systemd/user)
else()
  set(ORVEX_USER_UNIT_DIR ${CMAKE_INSTALL_DATADIR}/systemd/user)
endif()
configure_file(${CMAKE_SOURCE_DIR}/extractor/systemd/orvex.service.in
  ${CMAKE_BINARY_DIR}/systemd/orvex.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/systemd/orvex.service
  ${CMAKE_SOURCE_DIR}/extractor/systemd/orvex.timer
  DESTINATION ${ORVEX_USER_UNIT_DIR} COMPONENT extractor)

# The example: the control file as orvex reads it (code page 866, CR LF), its UTF-8 copy
# for reading, and the postings it was written for.
set(example_ctl ${CMAKE_BINARY_DIR}/examples/orvex.ctl)
add_custom_command(OUTPUT ${example_ctl}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/examples
  COMMAND sh -c "iconv -f UTF-8 -t CP866 \"$1\" | sed -e 's/$/\\r/' > \"$2\""
    sh ${CMAKE_SOURCE_DIR}/examples/orvex.ctl.txt ${example_ctl}
  DEPENDS ${CMAKE_SOURCE_DIR}/examples/orvex.ctl.txt VERBATIM)
add_custom_target(orvex_example_ctl ALL DEPENDS ${example_ctl})
install(FILES ${example_ctl} ${CMAKE_SOURCE_DIR}/examples/orvex.ctl.txt
  ${CMAKE_SOURCE_DIR}/examples/tvguide.txt
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples COMPONENT extractor)

# Debian keeps documents over 4 kB compressed; the package build asks for that
# (ORVEX_COMPRESS_DOCS, see OrvexPackage.cmake), a plain install keeps them readable.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
  COMPONENT extractor)
install(CODE "
  if(ORVEX_COMPRESS_DOCS)
    set(doc_dir \"${CMAKE_INSTALL_DOCDIR}\")
    if(NOT IS_ABSOLUTE \"\${doc_dir}\")
      set(doc_dir \"\${CMAKE_INSTALL_PREFIX}/\${doc_dir}\")
    endif()
    execute_process(COMMAND gzip -9nf \"\$ENV{DESTDIR}\${doc_dir}/README.md\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()" COMPONENT extractor)

# The licence: in a Debian layout (/usr) as each package's machine-readable copyright
# file, beside its changelog; anywhere else as LICENSE beside the README.
set(ORVEX_DEBIAN_REVISION 2)
set(ORVEX_DEBIAN_VERSION ${PROJECT_VERSION}-${ORVEX_DEBIAN_REVISION})
set(ORVEX_CONTACT "Orvex developers <dev@orvex.invalid>")
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
  string(REGEX REPLACE "^.*\n\n(Permission)" "\\1" licence "${licence}")
  string(REGEX REPLACE "\n+$" "" licence "${licence}")
  string(REPLACE "\n\n" "\n.\n" licence "${licence}")
  string(REPLACE "\n" "\n " ORVEX_LICENSE_TEXT " ${licence}")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${CMAKE_BINARY_DIR}/debian/copyright
    @ONLY)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog
    @ONLY)
  set(changelog_gz ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
  add_custom_command(OUTPUT ${changelog_gz}
    COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/debian/changelog > ${changelog_gz}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in VERBATIM)
  add_custom_target(orvex_debian_changelog ALL DEPENDS ${changelog_gz})
  foreach(component_package library:libkelbo1 development:libkelbo-dev extractor:orvex
      viewer:orvexv)
    string(REPLACE ":" ";" pair ${component_package})
    list(GET pair 0 component)
    list(GET pair 1 package)
    if(component STREQUAL "viewer" AND NOT TARGET orvexv)
      continue()
    endif()
    install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${changelog_gz}
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
  endforeach()
else()
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
    COMPONENT extractor)
endif()
