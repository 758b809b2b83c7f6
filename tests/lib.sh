# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The anglegrid-tools developers
# SPDX-License-Identifier: MIT
# Helpers shared by the test scripts: a scratch folder, whole-output
# comparison, and the counts of failed and skipped checks that decide the
# script's exit status: 1 if any failed, else 77 (CTest's SKIP_RETURN_CODE)
# if any was skipped, else 0.

# The tools whose output the scripts read speak the C locale, whatever the
# build's (readelf's headings, sort's order, date's names).
export LC_ALL=C
# A pipeline fails when any of its commands does, so that a listing of a
# truncated archive is not taken for the whole.
set -o pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck disable=SC2034 # for the scripts that source this
golden=$here/golden
scratch=$(mktemp -d)
# A script that stops before finish() has not reported its checks: it fails,
# whatever its last command returned.  Stopped by the time limit, it still
# cleans up.
finished=
at_end()
{
    local status=$?
    rm -rf "$scratch"
    if [ -z "$finished" ]; then
        printf 'FAIL: %s stopped before reporting its checks (status %d)\n' "${0##*/}" $status
        [ $status != 0 ] || status=1
    fi
    exit $status
}
trap at_end EXIT
trap 'exit 124' TERM INT
checks=0
passes=0
failures=0
skips=0

fail()
{
    printf 'FAIL: %s\n' "$*"
    failures=$((failures + 1))
}

# same WHAT EXPECTED-FILE ACTUAL-FILE: byte-for-byte, with a diff on failure.
same()
{
    checks=$((checks + 1))
    if cmp -s "$2" "$3"; then
        passes=$((passes + 1))
    else
        fail "$1: output differs from $(basename "$2")"
        diff -u "$2" "$3" | cat -A | head -20
    fi
}

# empty WHAT FILE: FILE holds nothing at all, not even a newline, which $(...)
# would drop.
empty()
{
    same "$1" /dev/null "$2"
}

# is WHAT EXPECTED ACTUAL: two strings, e.g. exit statuses.
is()
{
    checks=$((checks + 1))
    if [ "$2" = "$3" ]; then
        passes=$((passes + 1))
    else
        fail "$1: expected '$2', got '$3'"
    fi
}

# What every package ships, relative to the installation prefix, and the
# files named as arguments: sorted, one a line.
shipped_files()
{
    printf '%s\n' bin/anglegrid bin/orderflag \
        share/man/man1/anglegrid.1.gz share/man/man1/orderflag.1.gz "$@" | sort
}

# has_notice WHAT NOTICE MUSL_COPYRIGHT: the notice of a static build holds
# musl's copyright file whole and the GCC runtime's exception.
has_notice()
{
    local text
    text=$(<"$2")
    is "$1: musl's copyright file, whole" yes "$([[ $text == *"$(<"$3")"* ]] && echo yes)"
    is "$1: the GCC Runtime Library Exception" 1 \
        "$(grep -c '^GCC RUNTIME LIBRARY EXCEPTION$' <<<"$text")"
}

# skip WHY: a check that cannot run here is skipped with a note; with
# ANGLEGRID_TOOLS_STRICT=1, as CI sets it, it fails.
skip()
{
    if [ "${ANGLEGRID_TOOLS_STRICT:-}" = 1 ]; then
        fail "$*"
    else
        printf 'skipped: %s\n' "$*"
        skips=$((skips + 1))
    fi
}

# have TOOL: whether TOOL is installed; if not, its check is skipped.
have()
{
    command -v "$1" >/dev/null && return 0
    skip "$1 is not installed"
    return 1
}

# Programs built for another machine run through the emulator that the
# build names (qemu-user), given as TEST_EMULATOR; native ones run directly.
read -r -a emulator <<<"${TEST_EMULATOR:-}"

# run PROGRAM [ARGS...]
run()
{
    "${emulator[@]}" "$@"
}

# run_as NAME PROGRAM [ARGS...]: with NAME as the program's first word.
# exec -a would rename the emulator, which has its own option for this.
run_as()
{
    local name=$1
    shift
    if [ ${#emulator[@]} -gt 0 ]; then
        "${emulator[@]}" -0 "$name" "$@"
    else
        (exec -a "$name" "$@")
    fi
}

# run_noargs PROGRAM: with an empty argument vector.  An emulator cannot
# start a program so; it gets the one empty word this kernel passes instead.
run_noargs()
{
    if [ ${#emulator[@]} -gt 0 ]; then
        run_as '' "$1"
    else
        python3 "$here/spawn.py" noargs "$1"
    fi
}

# c_library PROGRAM: glibc or musl, the C library that PROGRAM runs with, as
# its ELF headers tell (a static one is linked with musl); empty where they
# name neither.
c_library()
{
    local headers
    headers=$(readelf -dlW "$1") || return 1
    case $headers in
    *'Shared library: [libc.so.6]'*) echo glibc ;;
    *'program interpreter: '*/ld-musl*) echo musl ;;
    *'program interpreter: '*) ;;
    *) echo musl ;;
    esac
}

# usage ARGS...: the script was called with ARGS, wrongly, so nothing was
# checked; it stops with its usage line.
usage()
{
    printf 'FAIL: %s called with %d arguments:' "${0##*/}" $#
    printf " '%s'" "$@"
    echo
    grep -A 3 '^# usage: ' "$0" | sed '/^[^#]/,$d'
    finished=usage
    exit 2
}

finish()
{
    finished=yes
    [ $((passes + failures + skips)) -gt 0 ] || fail "no check ran"
    # A check that did not pass was counted as failed, or fail() is broken.
    if [ "$failures" -lt $((checks - passes)) ]; then
        echo "FAIL: $((checks - passes)) checks did not pass, but $failures failed"
        exit 1
    fi
    printf '%d passed, %d failed, %d skipped\n' "$passes" "$failures" "$skips"
    [ "$failures" -eq 0 ] || exit 1
    [ "$skips" -eq 0 ] || exit 77
    exit 0
}
