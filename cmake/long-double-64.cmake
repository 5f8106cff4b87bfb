# x86-64 g++ with a long double as wide as a double: the arithmetic of MSVC and Apple silicon,
# where squared distances take the software form of extended precision.
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_CXX_FLAGS_INIT -mlong-double-64)
