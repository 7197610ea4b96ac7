# GoogleTest for a cross build. The machine's libgtest is built for the build
# machine, so the target's copy is built here from the sources in
# TOLVANER_GTEST_SOURCE_DIR (Debian's package googletest: /usr/src/googletest),
# and find_package(GTest) is answered with these targets instead of a search.

if(NOT EXISTS ${TOLVANER_GTEST_SOURCE_DIR}/googletest/CMakeLists.txt)
    message(FATAL_ERROR "TOLVANER_GTEST_SOURCE_DIR=${TOLVANER_GTEST_SOURCE_DIR} holds no "
                        "GoogleTest sources (apt-get install googletest)")
endif()

file(STRINGS ${TOLVANER_GTEST_SOURCE_DIR}/CMakeLists.txt versionLine
     REGEX "set\\(GOOGLETEST_VERSION [0-9.]+\\)")
string(REGEX MATCH "[0-9.]+" TOLVANER_GTEST_VERSION "${versionLine}")

set(INSTALL_GTEST OFF)
set(BUILD_GMOCK ON)
add_subdirectory(${TOLVANER_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# GoogleTest's own build names GTest::gtest and the like; the old names of
# FindGTest are added.
add_library(GTest::GTest ALIAS gtest)
add_library(GTest::Main ALIAS gtest_main)

# A package file in the redirects folder is found before any Find module.
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/gtest-config.cmake
     "# GoogleTest built from ${TOLVANER_GTEST_SOURCE_DIR} in this build.\n")
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/gtest-config-version.cmake
     "set(PACKAGE_VERSION ${TOLVANER_GTEST_VERSION})\n"
     "set(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
