# The Debian package, made by CPack from the install rules (scripts/build-package.sh):
# the program, its font, the manual page, the desktop entry and the icons, with the
# copyright and changelog files that Debian asks of every package. Runtime dependencies
# come from dpkg-shlibdeps.

# The package's changelog must name the project's version: a version raised in
# project() without a changelog entry would make a package that says otherwise.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog _changelog_head LIMIT_COUNT 1)
if(NOT _changelog_head MATCHES "^marquee \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog does not begin with an entry for ${PROJECT_VERSION}")
endif()

find_program(GZIP_PROGRAM gzip REQUIRED)
set(_changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${_changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${_changelog_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
add_custom_target(marquee_changelog ALL DEPENDS ${_changelog_gz})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${_changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marquee)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the marquee developers")
set(CPACK_PACKAGE_CONTACT "marquee developers <marquee-devel@lists.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teleprompter with a script editor and a scrolling display")
set(CPACK_PACKAGE_DESCRIPTION
"marquee is a teleprompter. It holds a full-screen editor for a script made
of lines of at most 22 characters, and a prompter display that scrolls the
script smoothly upward across the screen in a large bitmap font while the
operator changes speed, direction and pause live from the keyboard or the
mouse.
.
Scripts are saved and loaded as fixed-width text files, and any other text
file is re-flowed into 22-character lines on the way in. The default speed
and the display colours are kept in a small settings file.")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Crisp text is drawn with the faces the display font was made from (without them the
# text area shows the font's pixels).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-mono, fonts-dejavu-core")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/StripPackagedProgram.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
