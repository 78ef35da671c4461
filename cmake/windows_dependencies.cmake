# Libraries of the Windows build that Debian ships no mingw-w64 build of,
# compiled here for the target and linked statically into the DLL:
# - pugixml from Debian's own source package, unpacked outside the tree
#   (./run windows fetches it into TAGWRIGHT_PUGIXML_SOURCE);
# - googletest from Debian's sources in /usr/src/googletest (libgtest-dev).
set(TAGWRIGHT_PUGIXML_SOURCE "$ENV{HOME}/.cache/tagwright/pugixml/pugixml-1.13" CACHE PATH
    "Unpacked pugixml source package for the Windows target")
if(NOT EXISTS "${TAGWRIGHT_PUGIXML_SOURCE}/src/pugixml.cpp")
  message(FATAL_ERROR "pugixml source not found in ${TAGWRIGHT_PUGIXML_SOURCE}: run ./run windows, "
                      "which fetches Debian's source package, or set TAGWRIGHT_PUGIXML_SOURCE")
endif()
add_library(pugixml_static STATIC "${TAGWRIGHT_PUGIXML_SOURCE}/src/pugixml.cpp")
target_include_directories(pugixml_static SYSTEM PUBLIC "${TAGWRIGHT_PUGIXML_SOURCE}/src")
add_library(pugixml::pugixml ALIAS pugixml_static)

set(TAGWRIGHT_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "googletest sources for the Windows target")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${TAGWRIGHT_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL)

# Everything links the C and C++ runtimes statically: the DLL ships alone.
add_link_options(-static)
# Wide-character Win32 calls throughout (nothing through the ANSI code page),
# and no min/max macros from windows.h.
add_compile_definitions(UNICODE _UNICODE NOMINMAX)
