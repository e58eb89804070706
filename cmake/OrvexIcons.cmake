# The viewer's icon at every size, rendered from its one SVG: PNGs for the hicolor theme
# (rsvg-convert, Debian's librsvg2-bin) and a Win32 .ico of the same sizes (icotool,
# Debian's icoutils).
set(ORVEX_ICON_SVG ${PROJECT_SOURCE_DIR}/viewer/ui/images/orvexv.svg)
set(ORVEX_ICON_SIZES 16 22 24 32 48 64 128 256)

# orvex_icon_pngs(VAR): renders the PNGs into the build tree's icons/ folder once, sets VAR
# to their paths (in the order of ORVEX_ICON_SIZES) and makes the target orvex_icon_pngs.
function(orvex_icon_pngs var)
  set(pngs)
  foreach(size ${ORVEX_ICON_SIZES})
    list(APPEND pngs ${CMAKE_BINARY_DIR}/icons/${size}x${size}/orvexv.png)
  endforeach()
  if(NOT TARGET orvex_icon_pngs)
    find_program(ORVEX_RSVG_CONVERT rsvg-convert REQUIRED)
    set(commands)
    foreach(size ${ORVEX_ICON_SIZES})
      set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/orvexv.png)
      list(APPEND commands
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
        COMMAND ${ORVEX_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${ORVEX_ICON_SVG})
    endforeach()
    add_custom_command(OUTPUT ${pngs} ${commands} DEPENDS ${ORVEX_ICON_SVG} VERBATIM)
    add_custom_target(orvex_icon_pngs ALL DEPENDS ${pngs})
  endif()
  set(${var} ${pngs} PARENT_SCOPE)
endfunction()

# orvex_icon_ico(VAR): the .ico in the build tree's icons/ folder, the 256-pixel image kept
# as PNG inside it as Windows Vista and later read it.
function(orvex_icon_ico var)
  set(ico ${CMAKE_BINARY_DIR}/icons/orvexv.ico)
  if(NOT TARGET orvex_icon_ico)
    orvex_icon_pngs(pngs)
    find_program(ORVEX_ICOTOOL icotool REQUIRED)
    list(POP_BACK pngs largest)
    add_custom_command(OUTPUT ${ico}
      COMMAND ${ORVEX_ICOTOOL} -c -o ${ico} ${pngs} -r ${largest}
      DEPENDS ${pngs} ${largest} VERBATIM)
    add_custom_target(orvex_icon_ico ALL DEPENDS ${ico})
  endif()
  set(${var} ${ico} PARENT_SCOPE)
endfunction()
