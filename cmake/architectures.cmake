# SPDX-FileCopyrightText: 2026 The anglegrid-tools developers
# SPDX-License-Identifier: MIT
# The one reader of architectures.txt.  Blank lines and lines that start
# with # are not rows; a row has five columns, and no two rows share a
# Debian name, triplet, processor or RPM architecture (qemu's emulators
# serve several).
#
# architecture(COLUMN VALUE): the row whose COLUMN (debian, triplet,
# processor, rpm or qemu) is VALUE, as the variables ARCH_DEBIAN,
# ARCH_TRIPLET, ARCH_PROCESSOR, ARCH_RPM and ARCH_QEMU; all empty when no
# row matches.  A COLUMN that is none of these stops configure.
#
# cmake -P cmake/architectures.cmake prints the rows, one a line, their
# columns one blank apart, for the scripts that need the whole table.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_minimum_required(VERSION 3.18...4.3)
endif()
set(ARCHITECTURE_COLUMNS DEBIAN TRIPLET PROCESSOR RPM QEMU)

# architecture_rows(OUT): the rows, as a list of rows whose columns are
# separated by blanks; a malformed table stops configure, naming the fault.
function(architecture_rows out)
    set(table ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/architectures.txt)
    file(STRINGS ${table} lines)
    set(rows)
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        if(line STREQUAL "" OR line MATCHES "^#")
            continue()
        endif()
        string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
        list(LENGTH fields count)
        if(NOT count EQUAL 5)
            message(FATAL_ERROR "${table}: '${line}' has ${count} columns, not 5")
        endif()
        foreach(name field IN ZIP_LISTS ARCHITECTURE_COLUMNS fields)
            if(NOT name STREQUAL QEMU AND field IN_LIST seen_${name})
                string(TOLOWER ${name} name)
                message(FATAL_ERROR "${table}: two rows have '${field}' in the column ${name}")
            endif()
            list(APPEND seen_${name} ${field})
        endforeach()
        list(JOIN fields " " row)
        list(APPEND rows "${row}")
    endforeach()
    set(${out} "${rows}" PARENT_SCOPE)
endfunction()

function(architecture column value)
    string(TOUPPER ${column} name)
    list(FIND ARCHITECTURE_COLUMNS ${name} index)
    if(index EQUAL -1)
        list(JOIN ARCHITECTURE_COLUMNS ", " columns)
        string(TOLOWER "${columns}" columns)
        message(FATAL_ERROR "architecture(): '${column}' is no column of the table (${columns})")
    endif()
    architecture_rows(rows)
    foreach(name IN LISTS ARCHITECTURE_COLUMNS)
        set(ARCH_${name} "" PARENT_SCOPE)
    endforeach()
    foreach(row IN LISTS rows)
        string(REPLACE " " ";" fields "${row}")
        list(GET fields ${index} field)
        if(field STREQUAL value)
            foreach(name field IN ZIP_LISTS ARCHITECTURE_COLUMNS fields)
                set(ARCH_${name} ${field} PARENT_SCOPE)
            endforeach()
            return()
        endif()
    endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    architecture_rows(rows)
    foreach(row IN LISTS rows)
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${row}")
    endforeach()
endif()
