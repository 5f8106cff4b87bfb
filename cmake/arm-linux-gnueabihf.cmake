# 32-bit ARM Linux with hardware floating point, as on a Raspberry Pi (g++-arm-linux-gnueabihf):
# a long double as wide as a double, and a long of 32 bits.
set(triple arm-linux-gnueabihf)
set(qemu qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
