file(REMOVE_RECURSE
  "CMakeFiles/marquee_sdl.dir/host/sdl/placeholder.cpp.o"
  "CMakeFiles/marquee_sdl.dir/host/sdl/placeholder.cpp.o.d"
  "libmarquee_sdl.a"
  "libmarquee_sdl.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/marquee_sdl.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
