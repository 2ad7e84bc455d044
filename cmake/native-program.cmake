# The native program `velmora`: the game on the host stand-in with the SDL2
# driver, the compiled resources inside it, its data beside it in the build
# tree and in share/velmora once installed; a Debian package through CPack.
if(WIN32 OR VELMORA_WEB)
  return()
endif()

find_package(SDL2 CONFIG QUIET)
# The player reads the dialogs: the program needs the font backend.
set(VELMORA_NATIVE_DEFAULT OFF)
if(SDL2_FOUND AND VELMORA_FONT_BACKEND STREQUAL "ttf")
  set(VELMORA_NATIVE_DEFAULT ON)
endif()
option(VELMORA_NATIVE_PROGRAM "Build the native program on SDL2" ${VELMORA_NATIVE_DEFAULT})
if(NOT VELMORA_NATIVE_PROGRAM)
  return()
endif()
if(NOT VELMORA_FONT_BACKEND STREQUAL "ttf")
  message(FATAL_ERROR "the native program draws its dialogs' texts with VELMORA_FONT_BACKEND=ttf")
endif()
find_package(SDL2 CONFIG REQUIRED)
include(GNUInstallDirs)

file(GLOB VELMORA_SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/host/sdl/*.cpp)
list(FILTER VELMORA_SDL_SOURCES EXCLUDE REGEX "/native_main\\.cpp$")
add_library(velmora_sdl STATIC ${VELMORA_SDL_SOURCES})
# libpng reads the icon's largest image, which the icon file holds as a PNG.
find_package(PNG REQUIRED)
target_link_libraries(velmora_sdl PUBLIC velmora_game SDL2::SDL2 PNG::PNG)
# Xlib and XInput2, which SDL's development files bring, choose the mouse
# events an X11 display sends.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELMORA_X11 REQUIRED IMPORTED_TARGET x11 xi)
target_link_libraries(velmora_sdl PRIVATE PkgConfig::VELMORA_X11)
# The data folder as seen from the program's folder once installed.
set(VELMORA_GAMES_DIR games)
file(RELATIVE_PATH VELMORA_DATA_FROM_BIN ${CMAKE_INSTALL_PREFIX}/${VELMORA_GAMES_DIR}
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/velmora)
target_compile_definitions(velmora_sdl PRIVATE VELMORA_RES_FILE="${VELMORA_RES_FILE}")
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/host/sdl/resources_blob.cpp
  PROPERTIES OBJECT_DEPENDS ${VELMORA_RES_FILE})
add_dependencies(velmora_sdl velmora_resources)

add_executable(velmora ${CMAKE_SOURCE_DIR}/src/platform/host/sdl/native_main.cpp)
target_link_libraries(velmora PRIVATE velmora_sdl)
target_compile_definitions(velmora PRIVATE VELMORA_DATA_FROM_BIN="${VELMORA_DATA_FROM_BIN}")
add_dependencies(velmora velmora_data)

# Installed as a game: the program in games/, its data folder, a desktop entry,
# the icon's sizes, the manual page, and the copyright file and changelog the
# Debian package must carry, compressed as Debian compresses them.
install(TARGETS velmora RUNTIME DESTINATION ${VELMORA_GAMES_DIR})
install(FILES ${VELMORA_DATA_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Replay files are a type of their own, which the desktop entry opens.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/velmora-replay.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
foreach(size 16 32 48 256)
  install(FILES ${CMAKE_SOURCE_DIR}/res/icons/velmora-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME velmora.png)
endforeach()
set(VELMORA_PACKAGING ${CMAKE_BINARY_DIR}/packaging)
foreach(file velmora.6 changelog)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/linux/${file}.in ${VELMORA_PACKAGING}/${file} @ONLY)
  add_custom_command(OUTPUT ${VELMORA_PACKAGING}/${file}.gz
    COMMAND gzip -9nf -k ${VELMORA_PACKAGING}/${file}
    DEPENDS ${VELMORA_PACKAGING}/${file} VERBATIM)
endforeach()
# What software centres show, with the changelog's releases.
include(${CMAKE_SOURCE_DIR}/packaging/linux/metainfo.cmake)
velmora_metainfo(${VELMORA_PACKAGING}/changelog ${VELMORA_PACKAGING}/${VELMORA_APPSTREAM_ID}.metainfo.xml)
install(FILES ${VELMORA_PACKAGING}/${VELMORA_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
add_custom_target(velmora_packaging ALL DEPENDS ${VELMORA_PACKAGING}/velmora.6.gz ${VELMORA_PACKAGING}/changelog.gz)
install(FILES ${VELMORA_PACKAGING}/velmora.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${VELMORA_PACKAGING}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/linux/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora)

# cpack -G DEB: a Debian package depending on Debian's own packages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR Tundrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Table air hockey against five computer opponents")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velmora is a single-player table air-hockey game seen from above: your
mallet follows the mouse in the lower half of the rink, and a computer
opponent of five strengths defends the upper half. A match goes to 1, 2 or
3 points, every point a round on its own rink picture.
.
The menus are in Japanese on a Japanese locale and in English otherwise.
The window shows the game at a whole-number scale, and in fullscreen.")
set(CPACK_PACKAGE_CONTACT "Tundrel <velmora@tundrel.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A cross build's package is for the architecture it was built for, by
# Debian's name (otherwise CPack asks dpkg for the build machine's).
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsdl2-2.0-0 (>= 2.0.18), libsdl2-ttf-2.0-0, libfontconfig1, libpng16-16, libx11-6, libxi6, libc6, libstdc++6, fonts-ipafont-gothic | fonts-ipafont | fonts-noto-cjk")
set(CPACK_STRIP_FILES TRUE)
include(CPack)
