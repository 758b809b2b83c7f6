# SPDX-FileCopyrightText: 2026 The anglegrid-tools developers
# SPDX-License-Identifier: MIT
# changelogs(CHANGELOG_MD DEBIAN RPM): every release's section of
# CHANGELOG.md, newest first, written as Debian's changelog to DEBIAN and as
# the RPM's %changelog entries to RPM, so that a user upgrading across
# several releases reads them all.  A snapshot (FULL_VERSION not
# PROJECT_VERSION) gets an entry of its own above its release's.  The newest
# entry is dated by the source time, the others by their headings' days;
# each is signed by CPACK_PACKAGE_CONTACT.  The newest section must be
# PROJECT_VERSION's.

# changelog_day(OUT_DEBIAN OUT_RPM YEAR MONTH DAY): the day in each format,
# with its weekday (Sakamoto's method; 0 is Sunday).
function(changelog_day debian rpm year month day)
    set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    set(weekdays Sun Mon Tue Wed Thu Fri Sat)
    math(EXPR m "${month} - 1")
    math(EXPR d "${day}")
    set(y ${year})
    if(month LESS 3)
        math(EXPR y "${year} - 1")
    endif()
    list(GET offsets ${m} offset)
    math(EXPR w "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${d}) % 7")
    list(GET weekdays ${w} weekday)
    list(GET months ${m} name)
    set(${debian} "${weekday}, ${day} ${name} ${year} 00:00:00 +0000" PARENT_SCOPE)
    set(${rpm} "${weekday} ${name} ${day} ${year}" PARENT_SCOPE)
endfunction()

function(changelogs markdown debian rpm)
    file(READ ${markdown} text)
    set(day "([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])")
    set(heading "\n## ([0-9]+\\.[0-9]+\\.[0-9]+) - ${day}\n")
    string(TIMESTAMP newest_debian "%a, %d %b %Y %H:%M:%S +0000" UTC)
    string(TIMESTAMP newest_rpm "%a %b %d %Y" UTC)
    set(by "${CPACK_PACKAGE_CONTACT}")
    set(deb_text "")
    set(rpm_text "")
    if(NOT FULL_VERSION STREQUAL PROJECT_VERSION)
        set(note "Snapshot ${FULL_VERSION}, built after release ${PROJECT_VERSION}; not a release.")
        string(APPEND deb_text "${PROJECT_NAME} (${FULL_VERSION}) unstable; urgency=medium\n\n"
            "  * ${note}\n\n -- ${by}  ${newest_debian}\n\n")
        string(APPEND rpm_text "* ${newest_rpm} ${by} - ${FULL_VERSION}-1\n- ${note}\n\n")
        set(newest_debian "")
    endif()
    set(count 0)
    while(text MATCHES "${heading}")
        set(version ${CMAKE_MATCH_1})
        changelog_day(day_debian day_rpm ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4})
        if(count EQUAL 0 AND NOT version STREQUAL PROJECT_VERSION)
            message(FATAL_ERROR "CHANGELOG.md's newest section is ${version}'s, not "
                "${PROJECT_VERSION}'s")
        endif()
        if(count EQUAL 0 AND newest_debian)
            set(day_debian "${newest_debian}")
            set(day_rpm "${newest_rpm}")
        endif()
        math(EXPR count "${count} + 1")
        # The section: from its heading's end to the next heading or the end.
        string(FIND "${text}" "${CMAKE_MATCH_0}" at)
        string(LENGTH "${CMAKE_MATCH_0}" length)
        math(EXPR at "${at} + ${length}")
        string(SUBSTRING "${text}" ${at} -1 text)
        string(FIND "${text}" "\n## " end)
        string(SUBSTRING "${text}" 0 ${end} body)
        string(STRIP "${body}" body)
        # Debian's items are "  * ", their lines indented by four.
        string(REGEX REPLACE "\n  " "\n    " items "${body}")
        string(REGEX REPLACE "(^|\n)- " "\\1  * " items "${items}")
        string(APPEND deb_text "${PROJECT_NAME} (${version}) unstable; urgency=medium\n\n"
            "${items}\n\n -- ${by}  ${day_debian}\n\n")
        string(APPEND rpm_text "* ${day_rpm} ${by} - ${version}-1\n${body}\n\n")
    endwhile()
    if(count EQUAL 0)
        message(FATAL_ERROR "${markdown} has no section headed '## VERSION - YYYY-MM-DD'")
    endif()
    string(REGEX REPLACE "\n+$" "\n" deb_text "${deb_text}")
    string(REGEX REPLACE "\n+$" "\n" rpm_text "${rpm_text}")
    file(WRITE ${debian} "${deb_text}")
    file(WRITE ${rpm} "${rpm_text}")
endfunction()
