# 64-bit RISC-V Linux (g++-riscv64-linux-gnu): a long double of 113 bits.
set(triple riscv64-linux-gnu)
set(qemu qemu-riscv64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
