# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix thread model,
# packages g++-mingw-w64-x86-64-posix and mingw-w64-x86-64-dev); the way
# scripts/build-windows.sh configures it:
#   cmake -S . -B build/win64 -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-toolchain.cmake \
#         -DTOLVANER_WINDOWS_QT=<prefix of scripts/build-qt-windows.sh> \
#         -DTOLVANER_GTEST_SOURCE_DIR=/usr/src/googletest
# (or -DTOLVANER_BUILD_UI=OFF for the core alone). The compiler's runtimes are
# linked statically, so that the programs run under wine (or on a bare Windows
# machine) without the compiler's DLLs beside them; Qt's DLLs have theirs
# linked in too. Tests and test discovery run the .exe files through wine;
# scripts/test-windows.sh prepares the wine prefix.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOLVANER_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOLVANER_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOLVANER_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TOLVANER_MINGW_TRIPLE}-windres)

# Libraries, headers and packages come from the target's tree only; tools from
# the build machine. Qt for Windows (scripts/build-qt-windows.sh) is a second
# tree, given as TOLVANER_WINDOWS_QT; its moc, rcc and uic are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${TOLVANER_MINGW_TRIPLE})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOLVANER_WINDOWS_QT)
if(TOLVANER_WINDOWS_QT)
    list(APPEND CMAKE_FIND_ROOT_PATH ${TOLVANER_WINDOWS_QT})
    set(QT_HOST_PATH /usr)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No link time in the PE headers (--no-insert-timestamp), so that the same
# sources and compiler give the same .exe files, byte for byte, as Qt's DLLs
# (scripts/build-qt-windows.sh) are linked.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")

# Debian's wine64 package installs the loader outside PATH; the wine package
# adds /usr/bin/wine.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(TOLVANER_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/bin NO_DEFAULT_PATH)
    if(TOLVANER_WINE)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${TOLVANER_WINE})
    endif()
endif()
