# cmake --install: the programs, the message-base library with its header, and on Linux
# the desktop entry, the icon, the manual pages and the documentation.

install(TARGETS orvex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS kelbo
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${CMAKE_SOURCE_DIR}/kelbo/include/kelbo/kelbo.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kelbo)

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
install(FILES ${CMAKE_BINARY_DIR}/kelbo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

foreach(program orvexq orvexv tv_grab_orvex)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

if(TARGET orvexv)
  install(FILES ${CMAKE_SOURCE_DIR}/viewer/ui/orvexv.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/viewer/ui/images/orvexv.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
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
endforeach()
add_custom_target(orvex_man_pages ALL DEPENDS ${man_compressed})
install(FILES ${man_compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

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
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# Debian keeps documents over 4 kB compressed; the package build asks for that
# (ORVEX_COMPRESS_DOCS, see OrvexPackage.cmake), a plain install keeps them readable.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(CODE "
  if(ORVEX_COMPRESS_DOCS)
    set(doc_dir \"${CMAKE_INSTALL_DOCDIR}\")
    if(NOT IS_ABSOLUTE \"\${doc_dir}\")
      set(doc_dir \"\${CMAKE_INSTALL_PREFIX}/\${doc_dir}\")
    endif()
    execute_process(COMMAND gzip -9nf \"\$ENV{DESTDIR}\${doc_dir}/README.md\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")
