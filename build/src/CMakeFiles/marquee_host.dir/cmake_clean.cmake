file(REMOVE_RECURSE
  "CMakeFiles/marquee_host.dir/host/render.cpp.o"
  "CMakeFiles/marquee_host.dir/host/render.cpp.o.d"
  "CMakeFiles/marquee_host.dir/host/screen_dump.cpp.o"
  "CMakeFiles/marquee_host.dir/host/screen_dump.cpp.o.d"
  "libmarquee_host.a"
  "libmarquee_host.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/marquee_host.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
