# Release packages of the Windows build, made with `cmake --build <dir> --target package`:
# Velmora-<version>-win64.zip (one top folder) and Velmora-<version>-win64.exe,
# an NSIS installer. Both hold the same files: the program, the round
# pictures, the help page, a read-me and the licence.
install(TARGETS velmora RUNTIME DESTINATION .)
install(FILES
  ${CMAKE_SOURCE_DIR}/data/data1.dat ${CMAKE_SOURCE_DIR}/data/data2.dat ${CMAKE_SOURCE_DIR}/data/data3.dat
  ${CMAKE_SOURCE_DIR}/data/data4.dat ${CMAKE_SOURCE_DIR}/data/data5.dat ${CMAKE_SOURCE_DIR}/data/Velmora.html
  ${CMAKE_SOURCE_DIR}/packaging/windows/README.txt
  DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME Velmora)
set(CPACK_PACKAGE_VENDOR Tundrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Velmora table air hockey")
set(CPACK_PACKAGE_FILE_NAME Velmora-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Velmora)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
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
