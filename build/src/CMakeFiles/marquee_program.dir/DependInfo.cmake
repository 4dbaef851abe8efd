
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/src/display/display_control.cpp" "src/CMakeFiles/marquee_program.dir/display/display_control.cpp.o" "gcc" "src/CMakeFiles/marquee_program.dir/display/display_control.cpp.o.d"
  "/work/main/src/editor/config_screen.cpp" "src/CMakeFiles/marquee_program.dir/editor/config_screen.cpp.o" "gcc" "src/CMakeFiles/marquee_program.dir/editor/config_screen.cpp.o.d"
  "/work/main/src/editor/editing.cpp" "src/CMakeFiles/marquee_program.dir/editor/editing.cpp.o" "gcc" "src/CMakeFiles/marquee_program.dir/editor/editing.cpp.o.d"
  "/work/main/src/editor/editor_screen.cpp" "src/CMakeFiles/marquee_program.dir/editor/editor_screen.cpp.o" "gcc" "src/CMakeFiles/marquee_program.dir/editor/editor_screen.cpp.o.d"
  "/work/main/src/editor/help_screen.cpp" "src/CMakeFiles/marquee_program.dir/editor/help_screen.cpp.o" "gcc" "src/CMakeFiles/marquee_program.dir/editor/help_screen.cpp.o.d"
  "/work/main/src/editor/search.cpp" "src/CMakeFiles/marquee_program.dir/editor/search.cpp.o" "gcc" "src/CMakeFiles/marquee_program.dir/editor/search.cpp.o.d"
  "/work/main/src/editor/text_buffer.cpp" "src/CMakeFiles/marquee_program.dir/editor/text_buffer.cpp.o" "gcc" "src/CMakeFiles/marquee_program.dir/editor/text_buffer.cpp.o.d"
  "/work/main/src/files/file_dialog.cpp" "src/CMakeFiles/marquee_program.dir/files/file_dialog.cpp.o" "gcc" "src/CMakeFiles/marquee_program.dir/files/file_dialog.cpp.o.d"
  "/work/main/src/startup/program.cpp" "src/CMakeFiles/marquee_program.dir/startup/program.cpp.o" "gcc" "src/CMakeFiles/marquee_program.dir/startup/program.cpp.o.d"
  "/work/main/src/startup/settings.cpp" "src/CMakeFiles/marquee_program.dir/startup/settings.cpp.o" "gcc" "src/CMakeFiles/marquee_program.dir/startup/settings.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build/src/CMakeFiles/marquee_screen.dir/DependInfo.cmake"
  "/work/main/build/src/CMakeFiles/marquee_machine.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
