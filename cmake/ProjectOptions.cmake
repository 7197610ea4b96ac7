# Warnings and sanitizers as an interface target, attached PRIVATE to our own
# targets only, so that system headers and test frameworks are left alone.
add_library(tolvaner_options INTERFACE)
target_compile_features(tolvaner_options INTERFACE cxx_std_20)

if(MSVC)
    target_compile_options(tolvaner_options INTERFACE /W4 /utf-8)
    if(TOLVANER_WERROR)
        target_compile_options(tolvaner_options INTERFACE /WX)
    endif()
else()
    target_compile_options(tolvaner_options INTERFACE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion
        -Wold-style-cast -Woverloaded-virtual -Wnon-virtual-dtor)
    # GCC 12 reports std::string concatenation at -O3 as overlapping memcpy
    # (GCC bug 105329): a false positive in the library's own inlined code.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(tolvaner_options INTERFACE -Wno-restrict)
    endif()
    if(TOLVANER_WERROR)
        target_compile_options(tolvaner_options INTERFACE -Werror)
    endif()
endif()

if(TOLVANER_SANITIZE)
    target_compile_options(tolvaner_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(tolvaner_options INTERFACE -fsanitize=address,undefined)
endif()

# Debian's hardening (dpkg-buildflags with hardening=+all): fortified libc
# calls, the strong stack protector, relocations read-only and bound at start.
# The fortified calls need an optimizing build; the sanitizers check more
# than they do and are left alone, and MinGW's stack protector would need a
# DLL of its own.
option(TOLVANER_HARDENING "Build with Debian's hardening flags" ON)
if(TOLVANER_HARDENING AND NOT WIN32 AND NOT MSVC AND NOT TOLVANER_SANITIZE)
    target_compile_options(tolvaner_options INTERFACE -fstack-protector-strong)
    target_compile_definitions(tolvaner_options INTERFACE
        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
    target_link_options(tolvaner_options INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()
