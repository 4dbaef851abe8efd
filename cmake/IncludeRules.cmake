# Which folders of src/ a folder's files may include, checked over the whole tree when the
# build is configured: an include that runs the wrong way (a room of the front-end that
# reaches up into one built on it, the program that reaches into the front-end, the
# front-end into the program's screens) stops the configuration with the file and the
# include named. Each folder may include itself; files at the top of src/ (main.cpp) may
# include anything.
#
# The front-end's rooms, from the ground up (see src/CMakeLists.txt and the README):
cmake_policy(VERSION 3.20)
set(MARQUEE_INCLUDE_RULES
  "machine:"
  "screen:machine"
  "script:"
  "startup:editor,display,files,screen,script,machine"
  "editor:startup,display,files,screen,script,machine"
  "display:screen,script,machine"
  "files:screen,script,machine"
  "host/input:machine"
  "host/clock:host/input,machine"
  "host/snapshot:machine"
  "host/bridge:host/snapshot,host/input,machine"
  "host/run:host/bridge,host/snapshot,host/input,host/clock,machine"
  "host/text:machine"
  "host/present:host/text,host/bridge,host/snapshot,host/input,host/clock,machine"
  "host/overlay:host/present,host/snapshot,machine"
  "host/remote:host/overlay,host/present,host/bridge,host/snapshot,host/input,host/clock,machine"
  "host/osc:host/remote,machine"
  "host/web:host/remote,machine"
  "host/headless:host/remote,host/run,host/present,host/overlay,host/snapshot,host/input,host/clock,machine"
  "host/sdl:host/remote,host/run,host/present,host/overlay,host/bridge,host/snapshot,host/input,host/clock,machine"
  "app:host/osc,host/web,host/remote,host/present,machine")
# The program's own headers at the top of src/, which only the program's folders use.
set(MARQUEE_PROGRAM_HEADERS session.h next.h)
set(MARQUEE_PROGRAM_FOLDERS startup editor display files)

# The folder of src/ that an include names: "host/run" for "host/run/x.h", "machine" for
# "machine/x.h", the file itself for a header at the top ("session.h").
function(_marquee_include_folder include out)
  if(include MATCHES "^host/([a-z_]+)/")
    set(${out} "host/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(include MATCHES "^([a-z_]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "${include}" PARENT_SCOPE)
  endif()
endfunction()

# Checks every .h and .cpp under SOURCE_DIR; FATAL_ERROR with all wrong-way includes.
function(marquee_check_include_rules source_dir)
  set(violations "")
  file(GLOB_RECURSE files RELATIVE ${source_dir} ${source_dir}/*.h ${source_dir}/*.cpp)
  foreach(file ${files})
    get_filename_component(dir ${file} DIRECTORY)
    if(dir STREQUAL "")
      continue()  # main.cpp and the program's headers
    endif()
    if(dir MATCHES "^host/([a-z_]+)")
      set(folder "host/${CMAKE_MATCH_1}")
    else()
      string(REGEX REPLACE "/.*" "" folder "${dir}")
    endif()
    set(allowed "")
    set(known FALSE)
    foreach(rule ${MARQUEE_INCLUDE_RULES})
      string(REPLACE ":" ";" fields "${rule}")
      list(GET fields 0 name)
      if(name STREQUAL folder)
        set(known TRUE)
        list(LENGTH fields n)
        if(n GREATER 1)
          list(GET fields 1 list_text)
          string(REPLACE "," ";" allowed "${list_text}")
        endif()
      endif()
    endforeach()
    if(NOT known)
      string(APPEND violations "\n  ${file}: its folder ${folder} has no include rule")
      continue()
    endif()
    list(APPEND allowed ${folder})
    if(folder IN_LIST MARQUEE_PROGRAM_FOLDERS)
      list(APPEND allowed ${MARQUEE_PROGRAM_HEADERS})
    endif()
    file(STRINGS ${source_dir}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" include "${line}")
      _marquee_include_folder("${include}" target)
      if(NOT target IN_LIST allowed)
        string(APPEND violations "\n  ${file}: #include \"${include}\" (${folder} may not include ${target})")
      endif()
    endforeach()
  endforeach()
  if(violations)
    message(FATAL_ERROR "includes that run the wrong way:${violations}")
  endif()
endfunction()

# As a script: cmake -DSOURCE_DIR=DIR -P IncludeRules.cmake (the test of the rules).
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED SOURCE_DIR)
  marquee_check_include_rules(${SOURCE_DIR})
endif()
