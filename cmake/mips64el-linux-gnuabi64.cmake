# 64-bit little-endian MIPS Linux, n64 (g++-mips64el-linux-gnuabi64): a long double of 113 bits.
set(triple mips64el-linux-gnuabi64)
set(qemu qemu-mips64el-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
