# clang with LLVM's libc++ (libc++-14-dev, libc++abi-14-dev), the standard library of macOS.
# GoogleTest has to be built with the same library, from Debian's sources of it.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT -stdlib=libc++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -stdlib=libc++)
