file(REMOVE_RECURSE
  "CMakeFiles/marquee_screen.dir/screen/cursor.cpp.o"
  "CMakeFiles/marquee_screen.dir/screen/cursor.cpp.o.d"
  "CMakeFiles/marquee_screen.dir/screen/device_services.cpp.o"
  "CMakeFiles/marquee_screen.dir/screen/device_services.cpp.o.d"
  "CMakeFiles/marquee_screen.dir/screen/text_writer.cpp.o"
  "CMakeFiles/marquee_screen.dir/screen/text_writer.cpp.o.d"
  "libmarquee_screen.a"
  "libmarquee_screen.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/marquee_screen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
