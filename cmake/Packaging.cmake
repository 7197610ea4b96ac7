# Installation for Debian and the .deb made from it by CPack
# (cpack -G DEB in the build folder; scripts/package-deb.sh builds and
# tests it). The Windows zip and installer are made by
# scripts/package-windows.sh from the cross build instead.

include(GNUInstallDirs)

if(TOLVANER_BUILD_UI)
    install(TARGETS tolvaner RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # The marker that makes the installed window keep each user's settings
    # in ~/.config/tolvaner (platform/user_settings_folder.h): share/tolvaner
    # beside the program's bin/.
    install(FILES packaging/linux/installed.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/tolvaner)
    install(FILES packaging/linux/tolvaner.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES packaging/tolvaner.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

# The manual page is made from tolvaner-batch --help, so that it says what
# the program does, option for option. A native build always makes it: a
# missing help2man stops the configure with the way to get it, rather than
# leaving a package without its manual page.
if(NOT CMAKE_CROSSCOMPILING)
    find_program(TOLVANER_HELP2MAN help2man)
    find_program(TOLVANER_GZIP gzip)
    if(NOT TOLVANER_HELP2MAN OR NOT TOLVANER_GZIP)
        message(FATAL_ERROR "help2man and gzip are needed for the manual page of "
                            "tolvaner-batch: scripts/install-deps.sh installs them")
    endif()
    set(manPage ${CMAKE_BINARY_DIR}/tolvaner-batch.1.gz)
    add_custom_command(
        OUTPUT ${manPage}
        COMMAND ${TOLVANER_HELP2MAN} --no-info --section=1
                "--name=remove chosen entity types on chosen layers from DXF files"
                --version-string=${PROJECT_VERSION}
                --output=${CMAKE_BINARY_DIR}/tolvaner-batch.1 $<TARGET_FILE:tolvaner-batch>
        COMMAND ${TOLVANER_GZIP} -9nf ${CMAKE_BINARY_DIR}/tolvaner-batch.1
        DEPENDS tolvaner-batch
        COMMENT "Manual page of tolvaner-batch"
        VERBATIM)
    add_custom_target(tolvaner-batch-man ALL DEPENDS ${manPage})
    install(FILES ${manPage} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvaner)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tolvaner developers <tolvaner@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "removes chosen entity types on chosen layers from DXF drawings")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "removes chosen entity types on chosen layers from DXF drawings\n\
Tolvaner removes the entities of chosen types (LINE, TEXT, ...) on chosen\n\
layers from many DXF drawings in one run, and can turn every kept entity's\n\
colour to 7. Lines that are not removed are written byte for byte as they\n\
came in. The window (tolvaner) is Japanese; tolvaner-batch does the same\n\
from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's captions are Japanese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
include(CPack)
