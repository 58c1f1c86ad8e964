# Fails when a source file includes a header of a higher layer. Run as
#   cmake -DSOURCE_DIR=<project root> -P cmake/CheckLayers.cmake
#
# Layers, lowest first (see the design notes). A file's layer is its folder's, never its name's.
#   0 base (and the files at the root of app/: build settings), which anyone may include
#   1 hid · 2 protocol · 3 the subsystem folders (rules, files, stores) · 4 context ·
#   5 each folder's actions/ (whole user actions and screen models) · 6 the shared widgets ·
#   7 each folder's ui/ (screens) · 8 host
# Folders of one layer may include each other's headers, but no two of them both ways. The
# command line stands beside the shared widgets: it may use the actions, never a widget. The
# virtual mouse (sim/) stands beside the program: it may include only the HID layer and base,
# and nothing of the program includes it (the host does, to offer --simulate).

cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "pass -DSOURCE_DIR=<project root>")
endif()

set(rank_base 0)
set(rank_hid 1)
set(rank_protocol 2)
foreach(folder store i18n foreground keys macros profiles settings firmware home backgrounds)
    set(rank_${folder} 3)
endforeach()
set(rank_context 4)
set(rank_actions 5)
set(rank_widgets 6)
set(rank_cli 6)
set(rank_ui 7)
set(rank_host 8)
# Layers whose folders may include each other one way.
set(shared_ranks 3 5 7)

# The layer of a file named by its path below the project root (or an include path such as
# "keys/KeyTables.h", which names the same folders). Empty for files outside the layers.
function(layer_of path out_rank out_folder)
    set(rank "")
    set(folder "")
    string(REGEX REPLACE "^app/" "" inner "${path}")
    if(path MATCHES "^src/" OR path MATCHES "^host/")
        set(rank ${rank_host})
        set(folder host)
    elseif(path MATCHES "^cli/")
        set(rank ${rank_cli})
        set(folder cli)
    elseif(path MATCHES "^sim/")
        set(rank sim)
        set(folder sim)
    elseif(inner MATCHES "^widgets/")
        set(rank ${rank_widgets})
        set(folder widgets)
    elseif(inner MATCHES "^([a-z]+)/(actions|ui)/[^/]+$")
        set(folder "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
        if(NOT DEFINED rank_${CMAKE_MATCH_1})
            set(rank unknown)
        else()
            set(rank ${rank_${CMAKE_MATCH_2}})
        endif()
    elseif(inner MATCHES "^([a-z]+)/[^/]+$")
        set(folder ${CMAKE_MATCH_1})
        if(NOT DEFINED rank_${folder} OR folder STREQUAL "actions" OR folder STREQUAL "ui")
            set(rank unknown)
        else()
            set(rank ${rank_${folder}})
        endif()
    elseif(inner MATCHES "^[a-z]+/")
        set(rank unknown)
        string(REGEX MATCH "^[a-z]+/[^/]+" folder "${inner}")
    endif()
    set(${out_rank} "${rank}" PARENT_SCOPE)
    set(${out_folder} "${folder}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp
    ${SOURCE_DIR}/sim/*.h ${SOURCE_DIR}/sim/*.cpp
    ${SOURCE_DIR}/cli/*.h ${SOURCE_DIR}/cli/*.cpp)

set(errors "")
set(edges "")
foreach(source IN LISTS sources)
    layer_of(${source} from_rank from_folder)
    if(from_rank STREQUAL "unknown")
        string(APPEND errors "\n  ${source}: folder '${from_folder}' has no layer (add it to cmake/CheckLayers.cmake)")
        continue()
    endif()
    if(from_rank STREQUAL "")
        continue() # app/BuildSettings.h and the like: the bottom
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/[^\"]+\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
        if(header MATCHES "^\\.\\./" OR NOT header MATCHES "^(app/)?[a-z]+/")
            if(header MATCHES "^\\.\\./")
                string(APPEND errors "\n  ${source}: includes \"${header}\" by a relative path; name its folder")
            endif()
            continue()
        endif()
        layer_of(${header} to_rank to_folder)
        if(to_rank STREQUAL "" OR to_rank STREQUAL "unknown" OR to_folder STREQUAL from_folder)
            continue()
        endif()
        set(allowed FALSE)
        if(from_rank STREQUAL "sim")
            if(to_folder STREQUAL "hid" OR to_folder STREQUAL "base")
                set(allowed TRUE)
            endif()
        elseif(to_rank STREQUAL "sim")
            # Only the command line offers the virtual mouse (--virtual), as the host does.
            if(from_folder STREQUAL "cli")
                set(allowed TRUE)
            endif()
        elseif(to_rank LESS from_rank)
            set(allowed TRUE)
        elseif(to_rank EQUAL from_rank AND from_rank IN_LIST shared_ranks)
            set(allowed TRUE)
            list(APPEND edges "${from_folder}>${to_folder}")
        endif()
        if(NOT allowed)
            string(APPEND errors "\n  ${source}: includes \"${header}\" (${from_folder} may not depend on ${to_folder})")
        endif()
    endforeach()
endforeach()

list(REMOVE_DUPLICATES edges)
foreach(edge IN LISTS edges)
    string(REPLACE ">" ";" pair "${edge}")
    list(GET pair 0 a)
    list(GET pair 1 b)
    if("${b}>${a}" IN_LIST edges AND a STRLESS b)
        string(APPEND errors "\n  folders ${a} and ${b} include each other")
    endif()
endforeach()

if(errors)
    message(FATAL_ERROR "Includes against the layer order:${errors}")
endif()
list(LENGTH sources count)
message(STATUS "Layer order kept in ${count} files")
