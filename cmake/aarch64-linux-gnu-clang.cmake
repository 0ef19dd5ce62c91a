# Cross build for 64-bit ARM Linux (aarch64) with Clang, the compiler of the
# Android NDK, against Debian's arm64 packages installed beside the host's
# (multiarch, scripts/install-deps): no sysroot, the target's libraries live in
# /usr/lib/aarch64-linux-gnu. Its programs run under qemu-user (CTest and
# scripts/test-arm64 go through CMAKE_CROSSCOMPILING_EMULATOR).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(LUWAVE_TARGET_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET ${LUWAVE_TARGET_TRIPLE})
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET ${LUWAVE_TARGET_TRIPLE})
set(CMAKE_LIBRARY_ARCHITECTURE ${LUWAVE_TARGET_TRIPLE})
# The host's ld cannot link for arm64; lld links for every target.
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT -fuse-ld=lld)
endforeach()

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)

# EGL and GLES come as their arm64 runtime libraries alone (their -dev packages
# would bring Mesa's arm64 driver stack): link against the versioned names.
set(EGL_LIBRARY /usr/lib/${LUWAVE_TARGET_TRIPLE}/libEGL.so.1 CACHE FILEPATH "arm64 libEGL")
set(GLES2_LIBRARY /usr/lib/${LUWAVE_TARGET_TRIPLE}/libGLESv2.so.2 CACHE FILEPATH "arm64 libGLESv2")
