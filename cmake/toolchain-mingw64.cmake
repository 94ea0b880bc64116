# Cross-builds LinkStow for 64-bit Windows with Debian's mingw-w64. The posix-threads compilers are
# the ones whose standard library has std::mutex and std::thread (GoogleTest needs them).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LINKSTOW_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LINKSTOW_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LINKSTOW_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${LINKSTOW_MINGW_PREFIX}-windres)
# CMake cannot tell the binutils' prefix from a compiler name that ends in -posix.
foreach(tool AR RANLIB STRIP NM OBJCOPY OBJDUMP)
    string(TOLOWER ${tool} name)
    set(CMAKE_${tool} ${LINKSTOW_MINGW_PREFIX}-${name} CACHE FILEPATH "")
endforeach()

set(CMAKE_FIND_ROOT_PATH /usr/${LINKSTOW_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every executable carries its C++ runtime, libgcc and winpthread: it needs nothing but the system.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
