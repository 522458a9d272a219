# The browser build (emscripten). Libraries come from scripts/web-libs.sh, built from Debian's source
# packages into a cache outside the clone (STRETCHCAR_WEB_LIBS); header-only ones are linked in there
# from /usr/include. The targets carry the names the desktop build finds, so src/ links the same way.
set(STRETCHCAR_WEB_LIBS "" CACHE PATH "Prefix of the browser libraries (printed by scripts/web-libs.sh)")
if(NOT EXISTS "${STRETCHCAR_WEB_LIBS}/complete")
  message(FATAL_ERROR "STRETCHCAR_WEB_LIBS must name the prefix made by scripts/web-libs.sh")
endif()

# The game and engine libraries link whole (their types register themselves); CMake does not know how
# for emscripten, whose linker takes the usual flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Exceptions are off by default in emscripten; the game's loaders and saves rely on them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# A phone downloads the program before it plays: optimised for size (a third smaller than -O3, and
# the link's wasm-opt pass shrinks it again), at no cost to the frame rate that players see.
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")

# The assets packed into stretchcar.data: scripts/web-assets.sh makes a smaller copy (fonts cut down,
# sounds compressed, developers' scenes left out) with a stamp beside it that changes with its content.
set(STRETCHCAR_WEB_ASSETS "${PROJECT_SOURCE_DIR}/assets" CACHE PATH "Assets folder packed for the page")

function(stretchcar_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${STRETCHCAR_WEB_LIBS}/include)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs ${STRETCHCAR_WEB_LIBS}/lib/lib${lib}.a)
  endforeach()
  target_link_libraries(${target} INTERFACE ${libs})
endfunction()

stretchcar_web_library(PkgConfig::SDL2 SDL2)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE ${STRETCHCAR_WEB_LIBS}/include/SDL2)
stretchcar_web_library(PkgConfig::SDL2TTF SDL2_ttf freetype)
target_link_libraries(PkgConfig::SDL2TTF INTERFACE PkgConfig::SDL2)
# OpenAL is emscripten's own, over Web Audio.
add_library(PkgConfig::OPENAL INTERFACE IMPORTED GLOBAL)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)
stretchcar_web_library(box2d::box2d box2d)
stretchcar_web_library(PkgConfig::NETTLE nettle)
stretchcar_web_library(ZLIB::ZLIB z)
# No SQLite: the browser's preferences are a plain file (PreferencesWeb.cpp).
add_library(SQLite::SQLite3 INTERFACE IMPORTED GLOBAL)
stretchcar_web_library(nlohmann_json::nlohmann_json)
stretchcar_web_library(pugixml::pugixml pugixml)
stretchcar_web_library(PkgConfig::VORBISFILE vorbis ogg)
# JPEG in the browser is stb_image's (JpegDecoderWeb.cpp): nothing to link.
add_library(PkgConfig::LIBJPEG INTERFACE IMPORTED GLOBAL)
set(CLI11_FOUND TRUE)

# GoogleTest from the source Debian ships with it, for the unit tests run under node.
if(STRETCHCAR_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Newer GoogleTest names its targets GTest::… itself.
  foreach(lib gtest gmock gtest_main)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
  set(GTest_FOUND TRUE)
endif()

# Linking for the page: assets packed beside the program (stretchcar.data), memory that grows, the
# data folder on IndexedDB, exported hooks for the page's script.
function(stretchcar_web_page target)
  # (-Oz for the link: the program's wasm-opt pass shrinks it by another seventh.)
  target_link_options(${target} PRIVATE -Oz -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap -sMODULARIZE=0 -sMIN_WEBGL_VERSION=1
    "--preload-file=${STRETCHCAR_WEB_ASSETS}@/assets" --exclude-file=*.md)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  if(EXISTS "${STRETCHCAR_WEB_ASSETS}.stamp")
    set_target_properties(${target} PROPERTIES LINK_DEPENDS "${STRETCHCAR_WEB_ASSETS}.stamp")
  endif()
endfunction()

# Unit tests under node read the source tree's files directly. The program is compiled synchronously:
# this emscripten would fetch() it when node has fetch, which takes no file paths.
function(stretchcar_web_node_program target)
  # (-Oz for the link: the program's wasm-opt pass shrinks it by another seventh.)
  target_link_options(${target} PRIVATE -Oz -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sNODERAWFS=1
    -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0 -lopenal)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
endfunction()
