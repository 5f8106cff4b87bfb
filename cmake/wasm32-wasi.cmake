# WebAssembly for any WASI runtime, with clang's wasm32-wasi target and Debian's wasi-libc,
# libc++-14-dev-wasm32, libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32 (the builtins clang
# links) and lld-14. CMake knows no WASI system, and the program needs nothing of one.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# Debian's libc++abi for WebAssembly has no exception support; the program throws none, and asks
# no type of its objects. A page is downloaded before it runs, so its program is built for size.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -fno-rtti")
# Set as the cache's own: CMake adds its default -O3 after an _INIT value, and the last wins.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG" CACHE STRING "Flags of a release build, made for size")
# Node's WASI runs the program here; without --no-warnings it calls itself experimental on
# standard error.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-warnings ${CMAKE_CURRENT_LIST_DIR}/../tests/wasi_launcher.mjs)
