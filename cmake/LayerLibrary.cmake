# tolvaner_layer_library(NAME SOURCES file... [USES target...])
#
# One layer of the program as a static library: tolvaner_NAME, reached as
# tolvaner::NAME, with the repository root as its include folder (files
# include "layer/file.h"), linked PUBLIC to the layers it USES and PRIVATE to
# the project's warnings. What a layer needs beyond that stays in its own
# CMakeLists.txt.
function(tolvaner_layer_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
    if(arg_UNPARSED_ARGUMENTS OR NOT arg_SOURCES)
        message(FATAL_ERROR "tolvaner_layer_library(${name}): SOURCES file... [USES target...]")
    endif()
    add_library(tolvaner_${name} STATIC ${arg_SOURCES})
    add_library(tolvaner::${name} ALIAS tolvaner_${name})
    target_include_directories(tolvaner_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(tolvaner_${name} PUBLIC ${arg_USES} PRIVATE tolvaner_options)
endfunction()
