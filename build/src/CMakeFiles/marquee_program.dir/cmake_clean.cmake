file(REMOVE_RECURSE
  "CMakeFiles/marquee_program.dir/editor/text_buffer.cpp.o"
  "CMakeFiles/marquee_program.dir/editor/text_buffer.cpp.o.d"
  "libmarquee_program.a"
  "libmarquee_program.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/marquee_program.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
