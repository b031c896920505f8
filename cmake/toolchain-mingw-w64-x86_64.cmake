# Cross-builds for 64-bit Windows with Debian's mingw-w64 and runs the programs under Wine:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64-x86_64.cmake
# The POSIX-threads compilers: std::thread and std::jthread need them (GCC 12's win32
# variants have neither).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CONTOURA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CONTOURA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CONTOURA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${CONTOURA_MINGW_TRIPLE}-windres)

# Headers, libraries and packages come from the cross tree only, never from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${CONTOURA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread go into every program and DLL, so that they need only the
# DLLs that ship with Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)

# CTest and gtest_discover_tests run each .exe through Wine unchanged.
find_program(CONTOURA_WINE NAMES wine)
if(CONTOURA_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CONTOURA_WINE})
endif()
