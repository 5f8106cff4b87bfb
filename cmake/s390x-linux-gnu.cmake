# s390x Linux (g++-s390x-linux-gnu): big-endian, with a long double of 113 bits.
set(triple s390x-linux-gnu)
set(qemu qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
