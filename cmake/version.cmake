# SPDX-FileCopyrightText: 2026 The anglegrid-tools developers
# SPDX-License-Identifier: MIT
# The version that a build carries, in every file name, package and page.
# The commit that set project()'s VERSION is that release, and carries
# VERSION itself; any later commit is a snapshot, VERSION+git.N.HASH, N
# commits after it, HASH its own, which sorts after the release and before
# the next in dpkg's and rpm's order.  Only git can tell which a tree is:
# the source release writes what git said in packaging/version; a shallow
# clone whose history stops short of that commit, or a copy with neither,
# is VERSION+unknown, never the release.
#
# full_version(OUT VERSION SOURCE_DIR): the version of the tree in SOURCE_DIR.
#
# cmake -P cmake/version.cmake prints it for this tree, for the scripts.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_minimum_required(VERSION 3.18...4.3)
endif()

function(full_version out version source)
    set(file ${source}/packaging/version)
    if(EXISTS ${file})
        file(STRINGS ${file} full LIMIT_COUNT 1)
        if(NOT full MATCHES "^${version}(\\+git\\.[0-9]+\\.[0-9a-f]+|\\+unknown)?$")
            message(FATAL_ERROR "${file} says '${full}', which is not version ${version}")
        endif()
        set(${out} ${full} PARENT_SCOPE)
        return()
    endif()
    find_package(Git QUIET)
    set(head "")
    if(GIT_EXECUTABLE AND EXISTS ${source}/.git)
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=7 HEAD
            WORKING_DIRECTORY ${source} OUTPUT_VARIABLE head
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(head STREQUAL "")
        message(WARNING "Neither git nor the source release's packaging/version tells "
            "whether this tree is release ${version}: it is built as ${version}+unknown")
        set(${out} ${version}+unknown PARENT_SCOPE)
        return()
    endif()
    # The last commit that changed how often the line occurs set it; a shallow
    # clone's first commit seems to, whatever it did.
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%H
            "-S    VERSION ${version}" -- CMakeLists.txt
        WORKING_DIRECTORY ${source} OUTPUT_VARIABLE set OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE failed)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path shallow
        WORKING_DIRECTORY ${source} OUTPUT_VARIABLE shallow OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(roots "")
    if(EXISTS "${source}/${shallow}")
        file(STRINGS "${source}/${shallow}" roots)
    endif()
    if(failed OR set STREQUAL "" OR set IN_LIST roots)
        set(${out} ${version}+unknown PARENT_SCOPE)
        return()
    endif()
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count ${set}..HEAD
        WORKING_DIRECTORY ${source} OUTPUT_VARIABLE count OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    if(count EQUAL 0)
        set(${out} ${version} PARENT_SCOPE)
    else()
        set(${out} ${version}+git.${count}.${head} PARENT_SCOPE)
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    get_filename_component(top ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
    file(STRINGS ${top}/CMakeLists.txt version REGEX "^    VERSION [0-9.]+$")
    string(STRIP "${version}" version)
    string(REPLACE "VERSION " "" version "${version}")
    if(NOT version MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
        message(FATAL_ERROR "${top}/CMakeLists.txt sets no version project() would read")
    endif()
    full_version(full ${version} ${top})
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${full})
endif()
