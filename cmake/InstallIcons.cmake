# Run at install time (install(SCRIPT) in cmake/Packaging.cmake): draws the
# window's icon from its SVG in the hicolor theme's bitmap sizes, for the
# menus and docks that take no SVG, and installs them beside it.
# TOLVANER_ICON_SVG, TOLVANER_ICON_WORK and TOLVANER_ICON_DESTINATION are
# set by the install code before this script.
find_program(TOLVANER_RSVG_CONVERT rsvg-convert)
if(NOT TOLVANER_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert is needed to install the window's icons: "
                        "scripts/install-deps.sh --package installs it (librsvg2-bin)")
endif()
file(MAKE_DIRECTORY "${TOLVANER_ICON_WORK}")
foreach(size 16 22 24 32 48 64 128 256)
    set(png "${TOLVANER_ICON_WORK}/${size}x${size}/tolvaner.png")
    file(MAKE_DIRECTORY "${TOLVANER_ICON_WORK}/${size}x${size}")
    execute_process(
        COMMAND "${TOLVANER_RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}" "${TOLVANER_ICON_SVG}"
        RESULT_VARIABLE drawn)
    if(NOT drawn EQUAL 0)
        message(FATAL_ERROR "rsvg-convert could not draw ${png} from ${TOLVANER_ICON_SVG}")
    endif()
    file(INSTALL "${png}" DESTINATION "${TOLVANER_ICON_DESTINATION}/${size}x${size}/apps")
endforeach()
