file(REMOVE_RECURSE
  "CMakeFiles/marquee_program.dir/display/display_control.cpp.o"
  "CMakeFiles/marquee_program.dir/display/display_control.cpp.o.d"
  "CMakeFiles/marquee_program.dir/editor/config_screen.cpp.o"
  "CMakeFiles/marquee_program.dir/editor/config_screen.cpp.o.d"
  "CMakeFiles/marquee_program.dir/editor/editing.cpp.o"
  "CMakeFiles/marquee_program.dir/editor/editing.cpp.o.d"
  "CMakeFiles/marquee_program.dir/editor/editor_screen.cpp.o"
  "CMakeFiles/marquee_program.dir/editor/editor_screen.cpp.o.d"
  "CMakeFiles/marquee_program.dir/editor/help_screen.cpp.o"
  "CMakeFiles/marquee_program.dir/editor/help_screen.cpp.o.d"
  "CMakeFiles/marquee_program.dir/editor/search.cpp.o"
  "CMakeFiles/marquee_program.dir/editor/search.cpp.o.d"
  "CMakeFiles/marquee_program.dir/editor/text_buffer.cpp.o"
  "CMakeFiles/marquee_program.dir/editor/text_buffer.cpp.o.d"
  "CMakeFiles/marquee_program.dir/files/file_dialog.cpp.o"
  "CMakeFiles/marquee_program.dir/files/file_dialog.cpp.o.d"
  "CMakeFiles/marquee_program.dir/startup/program.cpp.o"
  "CMakeFiles/marquee_program.dir/startup/program.cpp.o.d"
  "CMakeFiles/marquee_program.dir/startup/settings.cpp.o"
  "CMakeFiles/marquee_program.dir/startup/settings.cpp.o.d"
  "libmarquee_program.a"
  "libmarquee_program.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/marquee_program.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
