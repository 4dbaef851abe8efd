file(REMOVE_RECURSE
  "CMakeFiles/marquee_machine.dir/__/cmake/glyphs_placeholder.cpp.o"
  "CMakeFiles/marquee_machine.dir/__/cmake/glyphs_placeholder.cpp.o.d"
  "CMakeFiles/marquee_machine.dir/machine/clock.cpp.o"
  "CMakeFiles/marquee_machine.dir/machine/clock.cpp.o.d"
  "CMakeFiles/marquee_machine.dir/machine/cp437.cpp.o"
  "CMakeFiles/marquee_machine.dir/machine/cp437.cpp.o.d"
  "CMakeFiles/marquee_machine.dir/machine/dos.cpp.o"
  "CMakeFiles/marquee_machine.dir/machine/dos.cpp.o.d"
  "CMakeFiles/marquee_machine.dir/machine/keyboard.cpp.o"
  "CMakeFiles/marquee_machine.dir/machine/keyboard.cpp.o.d"
  "CMakeFiles/marquee_machine.dir/machine/machine.cpp.o"
  "CMakeFiles/marquee_machine.dir/machine/machine.cpp.o.d"
  "CMakeFiles/marquee_machine.dir/machine/memory.cpp.o"
  "CMakeFiles/marquee_machine.dir/machine/memory.cpp.o.d"
  "CMakeFiles/marquee_machine.dir/machine/mouse.cpp.o"
  "CMakeFiles/marquee_machine.dir/machine/mouse.cpp.o.d"
  "CMakeFiles/marquee_machine.dir/machine/types.cpp.o"
  "CMakeFiles/marquee_machine.dir/machine/types.cpp.o.d"
  "CMakeFiles/marquee_machine.dir/machine/video.cpp.o"
  "CMakeFiles/marquee_machine.dir/machine/video.cpp.o.d"
  "libmarquee_machine.a"
  "libmarquee_machine.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/marquee_machine.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
