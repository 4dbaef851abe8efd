# A file of the source tree as bytes in the program: writes OUT, a source that defines
# `std::string_view FUNCTION()` (declared in HEADER) returning the file's whole content.
# The configuration runs again whenever the file changes, so the program always carries
# the file as it is.
function(marquee_embed_file file header function out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} hex HEX)
  # Lines of 16 bytes, for a readable generated file.
  string(LENGTH "${hex}" length)
  set(bytes "")
  set(at 0)
  while(at LESS length)
    string(SUBSTRING "${hex}" ${at} 32 line)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," line "${line}")
    string(APPEND bytes "${line}\n    ")
    math(EXPR at "${at} + 32")
  endwhile()
  get_filename_component(name ${file} NAME)
  file(WRITE ${out}.new
"// Made by cmake/EmbedFile.cmake from ${name}; do not edit.
#include \"${header}\"

namespace marquee {

namespace {
// The bytes and a 0, so that an empty file still makes an array.
constexpr unsigned char kBytes[] = {
    ${bytes}0};
}  // namespace

std::string_view ${function}() { return {reinterpret_cast<const char*>(kBytes), sizeof kBytes - 1}; }

}  // namespace marquee
")
  configure_file(${out}.new ${out} COPYONLY)
endfunction()
