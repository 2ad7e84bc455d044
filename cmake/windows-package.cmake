# Release packages of the Windows build, made with `cmake --build <dir> --target package`:
# Velmora-<version>-win64.zip (one top folder) and Velmora-<version>-win64.exe,
# an NSIS installer. Both hold the same files: the program, the round
# pictures, the help page, a read-me and the licence.
install(TARGETS velmora RUNTIME DESTINATION .)
install(FILES
  ${CMAKE_SOURCE_DIR}/data/data1.dat ${CMAKE_SOURCE_DIR}/data/data2.dat ${CMAKE_SOURCE_DIR}/data/data3.dat
  ${CMAKE_SOURCE_DIR}/data/data4.dat ${CMAKE_SOURCE_DIR}/data/data5.dat ${CMAKE_SOURCE_DIR}/data/Velmora.html
  DESTINATION .)

# The texts go with Windows line endings: older versions of Notepad show a
# file with bare line feeds as one line.
function(velmora_install_text source name)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${VELMORA_GENERATED_DIR}/package/${name} "${text}")
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  install(FILES ${VELMORA_GENERATED_DIR}/package/${name} DESTINATION .)
endfunction()
velmora_install_text(${CMAKE_SOURCE_DIR}/packaging/windows/README.txt README.txt)
velmora_install_text(${CMAKE_SOURCE_DIR}/LICENSE LICENSE.txt)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME Velmora)
set(CPACK_PACKAGE_VENDOR Tundrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The installer's version information takes four numbers.
set(CPACK_NSIS_VI_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Velmora table air hockey")
set(CPACK_PACKAGE_FILE_NAME Velmora-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Velmora)
set(CPACK_RESOURCE_FILE_LICENSE ${VELMORA_GENERATED_DIR}/package/LICENSE.txt)
set(CPACK_ZIP_COMPONENT_INSTALL OFF)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The debug information stays in the build folder.
set(CPACK_STRIP_FILES TRUE)
# Our own installer script (packaging/windows/NSIS.template.in).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/packaging/windows/package-options.cmake)
set(CPACK_MODULE_PATH ${CMAKE_SOURCE_DIR}/packaging/windows)
set(CPACK_NSIS_MUI_ICON ${CMAKE_SOURCE_DIR}/res/velmora.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_SOURCE_DIR}/res/velmora.ico)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
include(CPack)
