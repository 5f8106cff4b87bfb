# 64-bit little-endian POWER Linux (g++-powerpc64le-linux-gnu): IBM's double-double long double.
set(triple powerpc64le-linux-gnu)
set(qemu qemu-ppc64le-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
