# Shared part of the mingw-w64 toolchains: set TAGWRIGHT_MINGW_TRIPLET and
# CMAKE_SYSTEM_PROCESSOR, then include this file.
#
# The "-posix" compilers use the POSIX thread model (winpthreads): GCC 12's
# default win32 model has no std::mutex or std::thread in libstdc++.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${TAGWRIGHT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAGWRIGHT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TAGWRIGHT_MINGW_TRIPLET}-windres)
set(TAGWRIGHT_WIDL ${TAGWRIGHT_MINGW_TRIPLET}-widl)

# Headers and libraries come from the target's root only; programs (widl,
# windres) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TAGWRIGHT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
