file(REMOVE_RECURSE
  "CMakeFiles/marquee.dir/main.cpp.o"
  "CMakeFiles/marquee.dir/main.cpp.o.d"
  "marquee"
  "marquee.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/marquee.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
