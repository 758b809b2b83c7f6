#!/bin/bash
# SPDX-FileCopyrightText: 2026 The anglegrid-tools developers
# SPDX-License-Identifier: MIT
# How a program's output reaches standard output.  flushes: each line end
# that the program flushes is written at once, even into a pipe (counted
# with strace).  writes: output that cannot be written is reported with
# status 1; a program whose reader goes away dies quietly of SIGPIPE, as
# any filter does.
# usage: writes.sh flushes|writes NAME FLUSHES PROGRAM [ARGS...]
set -u
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
[[ $# -gt 3 && $1 == @(flushes|writes) ]] || usage "$@"
part=$1
name=$2
flushes=$3
prog=$4
shift 4
what="$name $*"

# Into a pipe stdout is fully buffered, so only a flush at each line end
# sends each line as soon as it is whole.  Every write (writev, for musl)
# must end a line, and there must be one for each flushed line end: no
# more, no fewer.  musl sends an output's leading newline on its own, one
# write more, before it has found that stdout is a pipe.
# Where the kernel or an emulator refuses the tracer (qemu-user, gVisor,
# some containers), there are no writes to count: skipped, never passed.
if [ "$part" = flushes ] && have strace && have readelf; then
    libc=$(c_library "$prog")
    # A sanitizer build's leak check cannot run under a tracer (newer ones
    # abort); every other test checks for leaks.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        strace -f -qq -s 4096 -o "$scratch/trace" -e trace=write,writev -e signal=none \
        "${emulator[@]}" "$prog" "$@" 2>"$scratch/strace" | cat >"$scratch/out"
    traced=${PIPESTATUS[0]}
    if [ "$traced" != 0 ] && grep -qi ptrace "$scratch/strace"; then
        skip "$what | cat: strace cannot trace here: $(head -n 1 "$scratch/strace")"
    elif [ -z "$libc" ]; then
        skip "$what | cat: $prog runs with a C library that is neither glibc nor musl"
    else
        is "$what | cat: strace's exit status" 0 "$traced"
        empty "$what | cat: strace's stderr" "$scratch/strace"
        # A writev's empty pieces are left out, so that its data ends where
        # its last piece does.
        grep -E '^([0-9]+ +)?writev?\(1,' "$scratch/trace" |
            sed -E 's/(, )?\{iov_base=(""|NULL), iov_len=0\}//g; s/\[, /[/' >"$scratch/writes"
        writes=$(wc -l <"$scratch/writes")
        is "$what | cat: writes to stdout that end a line" "$writes" \
            "$(grep -Ec '\\n"(, iov_len=[0-9]+\}\])?, [0-9]+\) += [0-9]+$' "$scratch/writes")"
        if [ "$libc" = musl ] && [ "$(head -c 1 "$scratch/out" | od -An -tx1)" = " 0a" ]; then
            flushes=$((flushes + 1))
        fi
        is "$what | cat: writes, one for each of $flushes flushed line ends ($libc)" \
            "$flushes" "$writes"
    fi
fi

if [ "$part" = writes ]; then
    printf '%s: write error: %s\n' "$name" 'No space left on device' >"$scratch/full"
    printf '%s: write error: %s\n' "$name" 'Bad file descriptor' >"$scratch/closed"
    run "$prog" "$@" >/dev/full 2>"$scratch/err"
    is "$what >/dev/full: exit status" 1 $?
    same "$what >/dev/full: message" "$scratch/full" "$scratch/err"

    run "$prog" "$@" >&- 2>"$scratch/err"
    is "$what >&-: exit status" 1 $?
    same "$what >&-: message" "$scratch/closed" "$scratch/err"

    echo 141 >"$scratch/want"
    python3 "$here/spawn.py" closed "${emulator[@]}" "$prog" "$@" >"$scratch/out"
    same "$what | (closed): status, stderr" "$scratch/want" "$scratch/out"

    printf '1\n%s: write error: Broken pipe\n' "$name" >"$scratch/want"
    python3 "$here/spawn.py" closed-ign "${emulator[@]}" "$prog" "$@" >"$scratch/out"
    same "$what | (closed, SIGPIPE ignored)" "$scratch/want" "$scratch/out"
fi

finish
