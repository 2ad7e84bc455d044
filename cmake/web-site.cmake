# The web build's site: one folder (build/.../site) with the page, its script,
# the module, the compiled resources, the dialogs' recorded texts, the round
# files and the help page, all by relative paths, for any static web host.
#
# The natively built part: the dialogs' texts recorded with the native fonts
# (glyphs.bin in the build folder). The web build takes them from the native
# build named by -DVELMORA_NATIVE_BUILD=<folder>, whose test build's frames
# the browser tests also compare with.
if(WIN32)
  return()
endif()
if(NOT VELMORA_WEB)
  # The texts are recorded with the native fonts: not in a build without them.
  if(NOT VELMORA_FONT_BACKEND STREQUAL "ttf")
    return()
  endif()
  add_executable(velmora_glyphs ${CMAKE_SOURCE_DIR}/src/platform/host/web/record_glyphs.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/host/web/glyph_atlas.cpp)
  target_link_libraries(velmora_glyphs PRIVATE velmora_host)
  set(VELMORA_GLYPH_FILE ${CMAKE_BINARY_DIR}/glyphs.bin)
  add_custom_command(OUTPUT ${VELMORA_GLYPH_FILE}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:velmora_glyphs> ${VELMORA_RES_FILE} ${VELMORA_GLYPH_FILE}
    DEPENDS velmora_glyphs ${VELMORA_RES_FILE}
    COMMENT "Recording the dialogs' texts for the web build")
  add_custom_target(velmora_glyph_atlas ALL DEPENDS ${VELMORA_GLYPH_FILE})
  return()
endif()

set(VELMORA_NATIVE_BUILD "" CACHE PATH "A native build folder with the target velmora_glyph_atlas built")
set(VELMORA_GLYPHS ${VELMORA_NATIVE_BUILD}/glyphs.bin)
if(NOT EXISTS "${VELMORA_GLYPHS}")
  message(FATAL_ERROR "The web build needs the dialogs' texts recorded by the native build: build the target "
    "velmora_glyph_atlas in a native build folder and pass -DVELMORA_NATIVE_BUILD=<that folder>")
endif()

add_executable(velmora_web ${CMAKE_SOURCE_DIR}/src/platform/host/web/web_main.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/host/web/web_driver.cpp)
target_link_libraries(velmora_web PRIVATE velmora_game)
# Debian's wasm32 libc and libc++ carry their debugging sections, which the
# page has no use for: they were two thirds of the module's bytes.
target_link_options(velmora_web PRIVATE -Wl,--strip-debug)
set_target_properties(velmora_web PROPERTIES OUTPUT_NAME velmora RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/module)

# The site's files are gathered in site-files, then laid out in site with
# every file of the release in a folder named by it (tools/web-release.mjs).
set(VELMORA_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(VELMORA_SITE_FILES_DIR ${CMAKE_BINARY_DIR}/site-files)
# The page and its script's modules: velmora.js is the entry, which imports
# the others; asyncify.js only where the browser has no JSPI, mixer.js runs
# on the audio thread, sw.js is the service worker.
set(VELMORA_SITE_SCRIPTS velmora.js signals.js messages.js layout.js input.js waits.js sound.js files.js wasi.js
  replay.js loader.js program.js asyncify.js mixer.js words.js share.js sw.js waves.js
  launch.js)
list(TRANSFORM VELMORA_SITE_SCRIPTS PREPEND ${CMAKE_SOURCE_DIR}/src/platform/host/web/site/)
# The installed page's manifest and icons, made by tools/assets/web_icons.py.
set(VELMORA_SITE_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/host/web/site/index.html ${VELMORA_SITE_SCRIPTS}
  ${CMAKE_SOURCE_DIR}/src/platform/host/web/site/manifest.webmanifest ${CMAKE_SOURCE_DIR}/res/icons/velmora-192.png
  ${CMAKE_SOURCE_DIR}/res/icons/velmora-512.png ${CMAKE_SOURCE_DIR}/res/icons/favicon.ico)
# binaryen shrinks the module and makes the fallback for browsers that cannot
# suspend WebAssembly (no JSPI): the same module with Asyncify's unwinding
# and rewinding on every call path to the one import that waits, then
# shrunk the same way. The page fetches it only there.
find_program(VELMORA_WASM_OPT wasm-opt REQUIRED)
set(VELMORA_WASM_FEATURES --enable-bulk-memory --enable-sign-ext --enable-mutable-globals
  --enable-nontrapping-float-to-int)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/web/velmora.wasm
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web
  COMMAND ${VELMORA_WASM_OPT} -O2 ${VELMORA_WASM_FEATURES} $<TARGET_FILE:velmora_web> -o ${CMAKE_BINARY_DIR}/web/velmora.wasm
  DEPENDS velmora_web
  COMMENT "Shrinking the module")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/web/velmora-asyncify.wasm
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web
  COMMAND ${VELMORA_WASM_OPT} ${VELMORA_WASM_FEATURES} $<TARGET_FILE:velmora_web> --asyncify
    --pass-arg=asyncify-imports@env.velmora_wait -O2 -o ${CMAKE_BINARY_DIR}/web/velmora-asyncify.wasm
  DEPENDS velmora_web
  COMMENT "Making the module that suspends without JSPI")
# The waves leave the compiled resources: each WAVE resource holds only its
# format and the name of its FLAC file, which sox makes from the WAVE file
# (losslessly: 1.21 MB of waves are 460 KB) and the page fetches after the
# first picture.
find_program(VELMORA_NODE node REQUIRED)
find_program(VELMORA_SOX sox REQUIRED)
file(GLOB VELMORA_WAVES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/sounds/*.wav)
set(VELMORA_WEB_RES ${CMAKE_BINARY_DIR}/web/velmora.res)
add_custom_command(OUTPUT ${VELMORA_WEB_RES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web
  COMMAND ${VELMORA_NODE} ${CMAKE_SOURCE_DIR}/tools/web-waves.mjs ${VELMORA_RES_FILE} ${VELMORA_WEB_RES} ${VELMORA_WAVES}
  DEPENDS ${VELMORA_RES_FILE} ${VELMORA_WAVES} ${CMAKE_SOURCE_DIR}/tools/web-waves.mjs
  COMMENT "Taking the waves out of the web build's resources")
set(VELMORA_FLAC_FILES "")
set(VELMORA_FLAC_NAMES "")
foreach(wave ${VELMORA_WAVES})
  get_filename_component(name ${wave} NAME_WE)
  set(flac ${CMAKE_BINARY_DIR}/web/${name}.flac)
  add_custom_command(OUTPUT ${flac}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web
    COMMAND ${VELMORA_SOX} ${wave} ${flac}
    DEPENDS ${wave}
    COMMENT "Compressing ${name}.wav losslessly")
  list(APPEND VELMORA_FLAC_FILES ${flac})
  list(APPEND VELMORA_FLAC_NAMES ${name}.flac)
endforeach()

# The round files, the help page, the waves and the list of files the page loads.
set(VELMORA_SITE_FILES velmora.res glyphs.bin ${VELMORA_FLAC_NAMES})
foreach(f ${VELMORA_DATA_FILES})
  get_filename_component(name ${f} NAME)
  list(APPEND VELMORA_SITE_FILES ${name})
endforeach()
list(JOIN VELMORA_SITE_FILES "\", \"" VELMORA_SITE_FILE_LIST)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/files.json CONTENT "[\"${VELMORA_SITE_FILE_LIST}\"]\n")
add_custom_target(velmora_site ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VELMORA_SITE_FILES_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_SITE_FILES_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${VELMORA_SITE_SOURCES} ${VELMORA_DATA_FILES} ${VELMORA_WEB_RES} ${VELMORA_FLAC_FILES}
    ${CMAKE_BINARY_DIR}/files.json ${CMAKE_BINARY_DIR}/web/velmora.wasm ${CMAKE_BINARY_DIR}/web/velmora-asyncify.wasm
    ${VELMORA_SITE_FILES_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${VELMORA_GLYPHS} ${VELMORA_SITE_FILES_DIR}/glyphs.bin
  COMMAND ${VELMORA_NODE} ${CMAKE_SOURCE_DIR}/tools/web-release.mjs ${VELMORA_SITE_FILES_DIR} ${VELMORA_SITE_DIR}
    ${PROJECT_VERSION}
  DEPENDS ${CMAKE_BINARY_DIR}/web/velmora.wasm ${CMAKE_BINARY_DIR}/web/velmora-asyncify.wasm ${VELMORA_SITE_SOURCES}
    ${VELMORA_GLYPHS} ${VELMORA_WEB_RES} ${VELMORA_FLAC_FILES} ${CMAKE_SOURCE_DIR}/tools/web-release.mjs
  COMMENT "Writing the site folder")
add_dependencies(velmora_site velmora_resources)

# The browser tests: node's test runner driving Debian's headless Chromium,
# and in web_firefox Firefox ESR, through puppeteer-core
# (tests/web/package.json), with the native test build's frames as the
# references.
if(VELMORA_BUILD_TESTS)
  enable_testing()
  # Each test file of tests/web/ as NAME=FILE, one browser each; wasi_test.mjs
  # runs the page's system calls and serve_test.mjs the site's server under node alone.
  set(VELMORA_WEB_TESTS browser=web_test.mjs replay=replay_test.mjs play=play_test.mjs sound=sound_test.mjs
    firefox=firefox_test.mjs asyncify=asyncify_test.mjs wasi=wasi_test.mjs serve=serve_test.mjs
    page=page_test.mjs load=load_test.mjs
    embed=embed_test.mjs)
  foreach(entry ${VELMORA_WEB_TESTS})
    string(REPLACE "=" ";" entry ${entry})
    list(GET entry 0 name)
    list(GET entry 1 file)
    add_test(NAME web_${name} COMMAND ${VELMORA_NODE} --test --test-reporter=tap ${CMAKE_SOURCE_DIR}/tests/web/${file}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/web)
    set_tests_properties(web_${name} PROPERTIES TIMEOUT 600
      ENVIRONMENT "VELMORA_SITE=${VELMORA_SITE_DIR};VELMORA_REFERENCES=${VELMORA_NATIVE_BUILD}/bin")
  endforeach()
  # A machine that cannot install Firefox ESR runs that test as skipped, and says why.
  set_tests_properties(web_firefox PROPERTIES SKIP_REGULAR_EXPRESSION "Firefox ESR is not installed")
endif()
