
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/src/screen/cursor.cpp" "src/CMakeFiles/marquee_screen.dir/screen/cursor.cpp.o" "gcc" "src/CMakeFiles/marquee_screen.dir/screen/cursor.cpp.o.d"
  "/work/main/src/screen/device_services.cpp" "src/CMakeFiles/marquee_screen.dir/screen/device_services.cpp.o" "gcc" "src/CMakeFiles/marquee_screen.dir/screen/device_services.cpp.o.d"
  "/work/main/src/screen/text_writer.cpp" "src/CMakeFiles/marquee_screen.dir/screen/text_writer.cpp.o" "gcc" "src/CMakeFiles/marquee_screen.dir/screen/text_writer.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build/src/CMakeFiles/marquee_machine.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
