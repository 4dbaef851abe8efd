# Placeholder until the build-time glyph generator lands: empty shapes.
set(MARQUEE_GLYPH_SOURCES ${PROJECT_SOURCE_DIR}/cmake/glyphs_placeholder.cpp)
