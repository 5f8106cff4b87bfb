# Linux on another processor, with Debian's cross compiler g++-TRIPLE and its libraries under
# /usr/TRIPLE; the including toolchain file sets `triple` and `qemu`, the emulator that runs
# the program here. A statically linked program runs under qemu alone; a dynamically linked
# one (a sanitizer build) finds its loader and libraries with qemu's -L.
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR ${triple})
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${triple}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu} -L /usr/${triple})

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
