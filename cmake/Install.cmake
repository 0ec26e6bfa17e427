# Installing Trawlex as a desktop program: the two programs, the help book
# (installed by docs/help), the applications-menu launcher and its icons, the
# manual pages and the bash completion, each where a freedesktop.org desktop,
# man and bash look for them. `cmake --install` and the Debian package below
# use the same rules.

install(TARGETS trawlex-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The data sets the visitor columns classify with, and their licences.
install(FILES ${TRAWLEX_DATA_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/trawlex)
install(FILES ${TRAWLEX_DATA_LICENCES} DESTINATION ${CMAKE_INSTALL_DATADIR}/trawlex/licences)
install(FILES ${CMAKE_SOURCE_DIR}/cli/completion/trawlex-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# trawlex-cli's page is completed from the built program's --help, so that a
# command or option added without a written entry is still listed there.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(man_folder ${CMAKE_BINARY_DIR}/man)
add_custom_command(
  OUTPUT ${man_folder}/trawlex-cli.1
  COMMAND ${CMAKE_COMMAND} -E make_directory ${man_folder}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/docs/man/fill_options.py
          $<TARGET_FILE:trawlex-cli> ${CMAKE_SOURCE_DIR}/docs/man/trawlex-cli.1 ${man_folder}/trawlex-cli.1
  DEPENDS trawlex-cli ${CMAKE_SOURCE_DIR}/docs/man/trawlex-cli.1 ${CMAKE_SOURCE_DIR}/docs/man/fill_options.py
  COMMENT "Completing the manual page of trawlex-cli from its --help")
set(manual_pages ${man_folder}/trawlex-cli.1)
if(TRAWLEX_BUILD_UI)
  list(APPEND manual_pages ${CMAKE_SOURCE_DIR}/docs/man/trawlex.1)
endif()

# Manual pages are installed compressed, as Debian's policy has them; -n
# leaves the file name and time out, so a rebuild gives the same bytes.
set(compressed_pages)
foreach(page ${manual_pages})
  get_filename_component(name ${page} NAME)
  set(compressed ${man_folder}/${name}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man_folder}
    COMMAND gzip -9 -n -c ${page} > ${compressed}
    DEPENDS ${page}
    COMMENT "Compressing the manual page ${name}")
  list(APPEND compressed_pages ${compressed})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${compressed_pages})
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(TRAWLEX_BUILD_UI)
  install(TARGETS trawlex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/resources/trawlex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/trawlex.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/trawlex-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME trawlex.png)
  endforeach()
endif()

# The Debian package: `cpack -G DEB` in the build folder. Its dependencies
# are worked out by dpkg-shlibdeps from the libraries the programs link, so
# they follow whatever the build links (wxWidgets, zlib, cairo ...).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trawlex)
set(CPACK_PACKAGE_VENDOR Pellwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "web-server access-log analyser")
set(CPACK_PACKAGE_DESCRIPTION
  "Trawlex reads web-server access logs (NCSA common and combined layouts,\n"
  "plain or gzip-compressed) into a database of hits and shows them through\n"
  "record, summary, visit and total-summary views, named filter sets,\n"
  "drill-down and bar charts. The package holds the desktop program\n"
  "trawlex and the batch command trawlex-cli, which reads logs and prints\n"
  "views as text, CSV or JSON on servers and in scripts.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pellwick Trawlex maintainers <trawlex@pellwick.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS bash-completion)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
