# Cross-building for arm64 (a Raspberry Pi 4 or 5 on Debian or Raspberry Pi
# OS) on a Debian machine, with Debian's cross compiler and the :arm64 -dev
# packages beside the machine's own (scripts/install-deps arm64):
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# The tests' programs run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The arm64 pkg-config reads the arm64 .pc files, whose paths are the
# machine's own (multiarch), so no sysroot is needed.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config of arm64")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
# The tools the build runs (rsvg-convert, gzip) are the machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
