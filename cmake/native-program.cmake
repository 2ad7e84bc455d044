# The native program `velmora`: the game on the host stand-in with the SDL2
# driver, the compiled resources inside it, its data beside it in the build
# tree and in share/velmora once installed; a Debian package through CPack.
if(WIN32)
  return()
endif()

find_package(SDL2 CONFIG QUIET)
option(VELMORA_NATIVE_PROGRAM "Build the native program on SDL2" ${SDL2_FOUND})
if(NOT VELMORA_NATIVE_PROGRAM)
  return()
endif()
find_package(SDL2 CONFIG REQUIRED)
include(GNUInstallDirs)

file(GLOB VELMORA_SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/host/sdl/*.cpp)
list(FILTER VELMORA_SDL_SOURCES EXCLUDE REGEX "/native_main\\.cpp$")
add_library(velmora_sdl STATIC ${VELMORA_SDL_SOURCES})
target_link_libraries(velmora_sdl PUBLIC velmora_game SDL2::SDL2)
# The data folder as seen from the program's folder once installed.
file(RELATIVE_PATH VELMORA_DATA_FROM_BIN ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/velmora)
target_compile_definitions(velmora_sdl PRIVATE VELMORA_RES_FILE="${VELMORA_RES_FILE}")
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/host/sdl/resources_blob.cpp
  PROPERTIES OBJECT_DEPENDS ${VELMORA_RES_FILE})
add_dependencies(velmora_sdl velmora_resources)

add_executable(velmora ${CMAKE_SOURCE_DIR}/src/platform/host/sdl/native_main.cpp)
target_link_libraries(velmora PRIVATE velmora_sdl)
target_compile_definitions(velmora PRIVATE VELMORA_DATA_FROM_BIN="${VELMORA_DATA_FROM_BIN}")
add_dependencies(velmora velmora_data)
