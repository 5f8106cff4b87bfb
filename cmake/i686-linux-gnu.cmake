# 32-bit x86 Linux (g++-i686-linux-gnu): x87 arithmetic in 32-bit code, where a long has 32 bits.
set(triple i686-linux-gnu)
set(qemu qemu-i386-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
