# The code page 437 character shapes of the machine, made at build time by glyphgen
# (tools/glyphgen) from bitmap fonts that Debian ships, and compiled in. Sets
# MARQUEE_GLYPH_SOURCES. Each size takes its fonts in order, a later one filling what the
# earlier ones lack (see tools/README.md):
#   8 x 16 (text mode)  GNU Unifont's hex file, 8-pixel-wide glyphs (package unifont)
#   8 x 14              console-setup's Terminus Bold VGA14: FullGreek (box lines, Greek,
#                       symbols), then Uni2 (the Latin letters FullGreek lacks)
#                       (package console-setup-linux)
#   8 x 8               console-setup's VGA8: Uni2, then FullGreek (double box lines);
#                       their Greek letters are other characters' shapes and are skipped,
#                       so those and the few symbols without an 8-line shape are fitted
#                       from the 8 x 14 Terminus font
# Unifont, fitted to the cell, backs up the two smaller sizes.

set(MARQUEE_UNIFONT_HEX "/usr/share/unifont/unifont.hex" CACHE FILEPATH
    "GNU Unifont hex file (Debian package unifont)")
set(MARQUEE_CONSOLE_FONTS "/usr/share/consolefonts" CACHE PATH
    "console-setup's PSF fonts (Debian package console-setup-linux)")

set(_glyph_fonts_14 FullGreek-TerminusBoldVGA14 Uni2-TerminusBoldVGA14)
set(_glyph_fonts_8 Uni2-VGA8 FullGreek-VGA8 FullGreek-TerminusBoldVGA14)
# The Greek block of the VGA8 fonts holds wrong shapes.
set(_glyph_skip_Uni2-VGA8 0370-03FF)
set(_glyph_skip_FullGreek-VGA8 0370-03FF)

if(NOT EXISTS "${MARQUEE_UNIFONT_HEX}")
  message(FATAL_ERROR "Character shapes: ${MARQUEE_UNIFONT_HEX} is missing. "
                      "Install the Debian package 'unifont' or set MARQUEE_UNIFONT_HEX.")
endif()
find_program(MARQUEE_GZIP gzip REQUIRED)

set(_glyph_dir "${CMAKE_CURRENT_BINARY_DIR}/glyphs")
file(MAKE_DIRECTORY "${_glyph_dir}")

# console-setup ships its fonts gzipped; glyphgen reads them decompressed.
set(_glyph_psf_files)
foreach(font IN LISTS _glyph_fonts_14 _glyph_fonts_8)
  set(packed "${MARQUEE_CONSOLE_FONTS}/${font}.psf.gz")
  set(plain "${_glyph_dir}/${font}.psf")
  if(NOT EXISTS "${packed}")
    message(FATAL_ERROR "Character shapes: ${packed} is missing. "
                        "Install the Debian package 'console-setup-linux' or set MARQUEE_CONSOLE_FONTS.")
  endif()
  if(NOT plain IN_LIST _glyph_psf_files)
    add_custom_command(OUTPUT "${plain}"
      COMMAND "${MARQUEE_GZIP}" -dc "${packed}" > "${plain}.tmp"
      COMMAND "${CMAKE_COMMAND}" -E rename "${plain}.tmp" "${plain}"
      DEPENDS "${packed}"
      COMMENT "Unpacking ${font}.psf.gz")
    list(APPEND _glyph_psf_files "${plain}")
  endif()
endforeach()

add_executable(glyphgen ${PROJECT_SOURCE_DIR}/tools/glyphgen/glyphgen.cpp
                        ${PROJECT_SOURCE_DIR}/src/machine/cp437.cpp)
target_include_directories(glyphgen PRIVATE ${PROJECT_SOURCE_DIR}/src)

set(_glyph_args --text16 "${MARQUEE_UNIFONT_HEX}")
foreach(font IN LISTS _glyph_fonts_14)
  list(APPEND _glyph_args --cell14 "${_glyph_dir}/${font}.psf")
endforeach()
list(APPEND _glyph_args --cell14 "${MARQUEE_UNIFONT_HEX}")
foreach(font IN LISTS _glyph_fonts_8)
  list(APPEND _glyph_args --cell8 "${_glyph_dir}/${font}.psf")
  foreach(range IN LISTS _glyph_skip_${font})
    list(APPEND _glyph_args --skip ${range})
  endforeach()
endforeach()
list(APPEND _glyph_args --cell8 "${MARQUEE_UNIFONT_HEX}")

set(_glyph_source "${_glyph_dir}/glyphs.cpp")
add_custom_command(OUTPUT "${_glyph_source}" "${_glyph_dir}/glyphs.pgm"
  COMMAND glyphgen --out "${_glyph_source}" --preview "${_glyph_dir}/glyphs.pgm" ${_glyph_args}
  DEPENDS glyphgen "${MARQUEE_UNIFONT_HEX}" ${_glyph_psf_files}
  COMMENT "Making the CP437 character shapes"
  VERBATIM)

set(MARQUEE_GLYPH_SOURCES "${_glyph_source}")
