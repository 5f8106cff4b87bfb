# 64-bit ARM Linux (g++-aarch64-linux-gnu): a long double of 113 bits.
set(triple aarch64-linux-gnu)
set(qemu qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
