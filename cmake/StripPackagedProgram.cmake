# Run by CPack on its staging tree before it packs: strips the sections a stripped
# program still carries and has no use for (compiler notes), as Debian's packaging does.
find_program(_strip strip REQUIRED)
file(GLOB _programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/bin/*")
foreach(_program ${_programs})
  execute_process(COMMAND ${_strip} --remove-section=.comment --remove-section=.note ${_program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
