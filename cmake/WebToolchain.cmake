# The WebAssembly build (scripts/build-web): Debian's emscripten, the libraries scripts/web-deps built
# into PRECINCT_WEB_DEPS, one thread, wasm exceptions. Executables other than the page (tests, the
# headless runner) run under node on the real file system.
if(NOT DEFINED ENV{PRECINCT_WEB_DEPS} AND NOT PRECINCT_WEB_DEPS)
    message(FATAL_ERROR "PRECINCT_WEB_DEPS is not set: run scripts/build-web, which builds the libraries first")
endif()
if(NOT PRECINCT_WEB_DEPS)
    set(PRECINCT_WEB_DEPS "$ENV{PRECINCT_WEB_DEPS}" CACHE PATH "Prefix of the libraries built by scripts/web-deps")
endif()

# Debian's emscripten links through node and needs node's modules (it runs without them elsewhere).
if(NOT DEFINED ENV{NODE_PATH})
    set(ENV{NODE_PATH} /usr/share/nodejs)
endif()
# emscripten 3.1.6 takes node 18's fetch for a browser's and cannot load the .wasm file with it.
find_program(PRECINCT_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${PRECINCT_NODE};--no-experimental-fetch" CACHE STRING "Runs the tests under node")

execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE PRECINCT_EMSCRIPTEN_ROOT OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT PRECINCT_EMSCRIPTEN_ROOT)
    set(PRECINCT_EMSCRIPTEN_ROOT /usr/share/emscripten)
endif()
include("${PRECINCT_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

# Our libraries before emscripten's own sysroot, whose SDL2 package would download SDL ("ports").
list(PREPEND CMAKE_FIND_ROOT_PATH "${PRECINCT_WEB_DEPS}")
set(SDL2_DIR "${PRECINCT_WEB_DEPS}/lib/cmake/SDL2" CACHE PATH "SDL2 built by scripts/web-deps")
# pkg-config must see only the WebAssembly libraries, never the desktop's.
set(ENV{PKG_CONFIG_LIBDIR} "${PRECINCT_WEB_DEPS}/lib/pkgconfig:${PRECINCT_WEB_DEPS}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# libc++ 13 has coroutines as experimental only (engine/core/Coroutine.hpp maps them).
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -Wno-deprecated-experimental-coroutine")
set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions")
# Programs run by node: the real file system, an exit code, enough memory for the city.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=8MB -sNODERAWFS=1 -sEXIT_RUNTIME=1")
