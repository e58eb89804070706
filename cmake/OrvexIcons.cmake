# The viewer's icon at every size, rendered from its one SVG: PNGs for the hicolor theme
# (rsvg-convert, Debian's librsvg2-bin) and, for Win32, a .ico of the same sizes (icotool,
# Debian's icoutils), the 256-pixel image kept as PNG inside it as Windows Vista and later
# read it.
set(ORVEX_ICON_SVG ${PROJECT_SOURCE_DIR}/viewer/ui/images/orvexv.svg)
set(ORVEX_ICON_SIZES 16 22 24 32 48 64 128 256)
set(ORVEX_ICON_ICO ${CMAKE_BINARY_DIR}/icons/orvexv.ico)

# orvex_icons(VAR): one command makes them all in the build tree's icons/ folder, the
# target orvex_icons; VAR is set to the PNGs' paths, in the order of ORVEX_ICON_SIZES.
function(orvex_icons var)
  set(pngs)
  foreach(size ${ORVEX_ICON_SIZES})
    list(APPEND pngs ${CMAKE_BINARY_DIR}/icons/${size}x${size}/orvexv.png)
  endforeach()
  set(${var} ${pngs} PARENT_SCOPE)
  if(TARGET orvex_icons)
    return()
  endif()
  find_program(ORVEX_RSVG_CONVERT rsvg-convert REQUIRED)
  set(outputs ${pngs})
  set(commands)
  foreach(size png IN ZIP_LISTS ORVEX_ICON_SIZES pngs)
    list(APPEND commands
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${ORVEX_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${ORVEX_ICON_SVG})
  endforeach()
  if(WIN32)
    find_program(ORVEX_ICOTOOL icotool REQUIRED)
    set(small ${pngs})
    list(POP_BACK small largest)
    list(APPEND outputs ${ORVEX_ICON_ICO})
    list(APPEND commands COMMAND ${ORVEX_ICOTOOL} -c -o ${ORVEX_ICON_ICO} ${small} -r ${largest})
  endif()
  add_custom_command(OUTPUT ${outputs} ${commands} DEPENDS ${ORVEX_ICON_SVG} VERBATIM)
  add_custom_target(orvex_icons ALL DEPENDS ${outputs})
endfunction()
