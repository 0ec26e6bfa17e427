# The program's icon, drawn in resources/icons, compiled into the desktop
# program as PNG bytes so that the window and the About box show it wherever
# the program was installed. A header of byte arrays is written at configure
# time and rewritten when an icon changes.
set(icon_sizes 16 32 48 64 128 256)
set(icon_header ${CMAKE_BINARY_DIR}/generated/resources/ProgramIconData.h)
set(text "// Written by cmake/ProgramIcon.cmake from resources/icons: do not edit.\n#pragma once\n\n")
string(APPEND text "namespace trawlex::resources {\n\nstruct IconImage {\n    const unsigned char* bytes;\n    unsigned long size;\n};\n\n")
set(entries "")
foreach(size ${icon_sizes})
  set(png ${CMAKE_SOURCE_DIR}/resources/icons/trawlex-${size}.png)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${png})
  file(READ ${png} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND text "inline const unsigned char icon${size}[] = {${bytes}};\n")
  string(APPEND entries "    {icon${size}, sizeof icon${size}},\n")
endforeach()
string(APPEND text "\ninline const IconImage programIcons[] = {\n${entries}};\n\n}  // namespace trawlex::resources\n")
file(WRITE ${icon_header}.new "${text}")
file(COPY_FILE ${icon_header}.new ${icon_header} ONLY_IF_DIFFERENT)
target_include_directories(trawlex_ui PRIVATE ${CMAKE_BINARY_DIR}/generated)
