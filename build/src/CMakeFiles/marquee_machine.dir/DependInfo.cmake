
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/cmake/glyphs_placeholder.cpp" "src/CMakeFiles/marquee_machine.dir/__/cmake/glyphs_placeholder.cpp.o" "gcc" "src/CMakeFiles/marquee_machine.dir/__/cmake/glyphs_placeholder.cpp.o.d"
  "/work/main/src/machine/clock.cpp" "src/CMakeFiles/marquee_machine.dir/machine/clock.cpp.o" "gcc" "src/CMakeFiles/marquee_machine.dir/machine/clock.cpp.o.d"
  "/work/main/src/machine/cp437.cpp" "src/CMakeFiles/marquee_machine.dir/machine/cp437.cpp.o" "gcc" "src/CMakeFiles/marquee_machine.dir/machine/cp437.cpp.o.d"
  "/work/main/src/machine/dos.cpp" "src/CMakeFiles/marquee_machine.dir/machine/dos.cpp.o" "gcc" "src/CMakeFiles/marquee_machine.dir/machine/dos.cpp.o.d"
  "/work/main/src/machine/keyboard.cpp" "src/CMakeFiles/marquee_machine.dir/machine/keyboard.cpp.o" "gcc" "src/CMakeFiles/marquee_machine.dir/machine/keyboard.cpp.o.d"
  "/work/main/src/machine/machine.cpp" "src/CMakeFiles/marquee_machine.dir/machine/machine.cpp.o" "gcc" "src/CMakeFiles/marquee_machine.dir/machine/machine.cpp.o.d"
  "/work/main/src/machine/memory.cpp" "src/CMakeFiles/marquee_machine.dir/machine/memory.cpp.o" "gcc" "src/CMakeFiles/marquee_machine.dir/machine/memory.cpp.o.d"
  "/work/main/src/machine/mouse.cpp" "src/CMakeFiles/marquee_machine.dir/machine/mouse.cpp.o" "gcc" "src/CMakeFiles/marquee_machine.dir/machine/mouse.cpp.o.d"
  "/work/main/src/machine/types.cpp" "src/CMakeFiles/marquee_machine.dir/machine/types.cpp.o" "gcc" "src/CMakeFiles/marquee_machine.dir/machine/types.cpp.o.d"
  "/work/main/src/machine/video.cpp" "src/CMakeFiles/marquee_machine.dir/machine/video.cpp.o" "gcc" "src/CMakeFiles/marquee_machine.dir/machine/video.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
