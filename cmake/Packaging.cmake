# Installation for Debian and the .deb made from it by CPack
# (cpack -G DEB in the build folder; scripts/package-deb.sh builds and
# tests it). The Windows zip and installer are made by
# scripts/package-windows.sh from the cross build instead.

include(GNUInstallDirs)

# Who answers for the package: its Maintainer field, the changelog's
# signature and the AppStream entry's contact. A build made elsewhere sets
# its own (-DTOLVANER_PACKAGE_MAINTAINER="Name <address>").
set(TOLVANER_PACKAGE_MAINTAINER
    "The Tolvaner developers <maintainers@users.noreply.c-seed-195cbfd3.example>"
    CACHE STRING "Maintainer of the Debian package, \"Name <address>\"")

if(TOLVANER_BUILD_UI)
    install(TARGETS tolvaner RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # The marker that makes the installed window keep each user's settings
    # in ~/.config/tolvaner (platform/user_settings_folder.h): share/tolvaner
    # beside the program's bin/.
    install(FILES packaging/linux/installed.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/tolvaner)
    install(FILES packaging/linux/tolvaner.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES packaging/linux/tolvaner.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
            RENAME example.c_seed_195cbfd3.tolvaner.metainfo.xml)
    install(FILES packaging/tolvaner.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    # The bitmap icons are drawn from the SVG when installed (rsvg-convert,
    # looked for then), so that a build needs no SVG renderer.
    install(CODE "set(TOLVANER_ICON_SVG \"${PROJECT_SOURCE_DIR}/packaging/tolvaner.svg\")
                  set(TOLVANER_ICON_WORK \"${CMAKE_BINARY_DIR}/icons\")
                  set(TOLVANER_ICON_DESTINATION
                      \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor\")")
    install(SCRIPT cmake/InstallIcons.cmake)
endif()
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
# A stripped install (CPack's) also drops the compilers' notes, as Debian's
# own packages do.
set(strippedPrograms "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tolvaner-batch")
if(TOLVANER_BUILD_UI)
    string(APPEND strippedPrograms ";\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tolvaner")
endif()
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
                  foreach(program IN ITEMS ${strippedPrograms})
                      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                                              --remove-section=.note \"\$ENV{DESTDIR}\${program}\"
                                      COMMAND_ERROR_IS_FATAL ANY)
                  endforeach()
              endif()")
# The user's guides with their pictures, where the window's Help finds them.
install(FILES docs/guide.ja.md docs/guide.en.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/images DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A native package's changelog, in Debian's format; its newest entry is this
# version's.
file(STRINGS packaging/linux/changelog changelogHead LIMIT_COUNT 1)
if(NOT changelogHead MATCHES "^tolvaner \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/linux/changelog has no entry for ${PROJECT_VERSION} on top: "
                        "\"${changelogHead}\"")
endif()

# The manual pages are made by help2man from each program's --help, so that
# they say what the program does, option for option, with the sections of
# packaging/linux/<program>.h2m. A native build always makes them: a missing
# help2man stops the configure with the way to get it, rather than leaving a
# package without its manual pages. help2man runs in a UTF-8 locale, so the
# Japanese words of the texts stay as they are.
if(NOT CMAKE_CROSSCOMPILING)
    find_program(TOLVANER_HELP2MAN help2man)
    find_program(TOLVANER_GZIP gzip)
    if(NOT TOLVANER_HELP2MAN OR NOT TOLVANER_GZIP)
        message(FATAL_ERROR "help2man and gzip are needed for the manual pages: "
                            "scripts/install-deps.sh installs them")
    endif()
    set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
    add_custom_command(
        OUTPUT ${changelog}
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/linux/changelog
                ${CMAKE_BINARY_DIR}/changelog
        COMMAND ${TOLVANER_GZIP} -9nf ${CMAKE_BINARY_DIR}/changelog
        DEPENDS packaging/linux/changelog
        COMMENT "The package's changelog"
        VERBATIM)
    set(manPages ${changelog})
    set(programs tolvaner-batch)
    set(tolvaner-batch_NAME "remove chosen entity types on chosen layers from DXF files")
    if(TOLVANER_BUILD_UI)
        list(APPEND programs tolvaner)
        set(tolvaner_NAME "window that removes chosen entity types on chosen layers from DXF files")
    endif()
    foreach(program IN LISTS programs)
        set(page ${CMAKE_BINARY_DIR}/${program}.1)
        set(include ${PROJECT_SOURCE_DIR}/packaging/linux/${program}.h2m)
        add_custom_command(
            OUTPUT ${page}.gz
            COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 --unset=DISPLAY --unset=WAYLAND_DISPLAY
                    ${TOLVANER_HELP2MAN} --locale=C.UTF-8 --no-info --section=1
                    "--name=${${program}_NAME}"
                    --version-string=${PROJECT_VERSION} --include=${include}
                    --output=${page} $<TARGET_FILE:${program}>
            COMMAND ${TOLVANER_GZIP} -9nf ${page}
            DEPENDS ${program} ${include}
            COMMENT "Manual page of ${program}"
            VERBATIM)
        list(APPEND manPages ${page}.gz)
        install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endforeach()
    add_custom_target(tolvaner-man-pages ALL DEPENDS ${manPages})
    install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvaner)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TOLVANER_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "remove chosen entity types on chosen layers from DXF drawings")
# The summary above is the synopsis; this is the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tolvaner removes the entities of chosen types (LINE, TEXT, ...) on chosen\n\
layers from many DXF drawings in one run, and can turn every kept entity's\n\
colour to 7. Lines that are not removed are written byte for byte as they\n\
came in. The window (tolvaner) is Japanese; tolvaner-batch does the same\n\
from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's captions are Japanese: without a font that holds them, every
# caption is drawn as boxes, so the font is a dependency. CPack adds the
# libraries dpkg-shlibdeps finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
include(CPack)
