# Cross toolchain for 32-bit Windows with Debian's mingw-w64: the DLL that
# 32-bit Office (Office XP) loads. Built, not run: these machines run no
# 32-bit programs. Use: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TAGWRIGHT_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
