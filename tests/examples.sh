#!/bin/bash
# SPDX-FileCopyrightText: 2026 The anglegrid-tools developers
# SPDX-License-Identifier: MIT
# The documents show the programs' real output: each command of their examples (the README's
# console blocks, a manual page's .EX blocks), run with these programs as anglegrid and
# orderflag, writes exactly the lines shown under it, trailing blanks included; and every
# angle that a document names, five decimals long, is one that anglegrid prints.
# usage: examples.sh ANGLEGRID ORDERFLAG DOCUMENT COMMANDS [DOCUMENT COMMANDS...]
#            (COMMANDS: how many example commands the document has)
set -u
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
[[ $# -ge 4 && $(($# % 2)) == 0 ]] || usage "$@"

# The programs under their own names, through the emulator if any.
mkdir "$scratch/bin"
for prog in "$1:anglegrid" "$2:orderflag"; do
    if [ ${#emulator[@]} -gt 0 ]; then
        call=$(printf '%q ' "${emulator[@]}" -0 "${prog#*:}" "${prog%:*}")
    else
        call=$(printf 'exec -a %q %q' "${prog#*:}" "${prog%:*}")
    fi
    printf '#!/bin/bash\n%s "$@"\n' "$call" >"$scratch/bin/${prog#*:}"
    chmod +x "$scratch/bin/${prog#*:}"
done
shift 2
{ "$scratch/bin/anglegrid" && "$scratch/bin/anglegrid" -t; } | tr , '\n' | sort -u \
    >"$scratch/angles"

while [ $# -gt 0 ]; do
    document=$1 want=$2
    shift 2
    name=${document##*/}
    # A manual page's blocks as Markdown's, its escapes as the reader sees them.
    case $document in
    *.md) cat "$document" ;;
    *)
        # shellcheck disable=SC2016 # roff and Markdown, not expansions
        sed 's/^\.EX$/```console/; s/^\.EE$/```/; s/\\-/-/g; s/\\(aq/'\''/g' "$document"
        ;;
    esac >"$scratch/text"
    # Each command, from its "$ " line, with the lines up to the next command or the block's
    # end as what it must write: command.N and output.N.
    rm -f "$scratch"/command.* "$scratch"/output.*
    awk -v dir="$scratch" '
        /^```console$/ { on = 1; next }
        on && /^```$/ { on = 0; next }
        on && /^\$ / {
            n++
            print substr($0, 3) >(dir "/command." n)
            printf "" >(dir "/output." n)
            next
        }
        on && n { print >>(dir "/output." n) }' "$scratch/text"
    commands=0
    for command in "$scratch"/command.*; do
        [ -e "$command" ] || break
        commands=$((commands + 1))
        PATH=$scratch/bin:$PATH bash -c "$(<"$command")" >"$scratch/out" 2>&1
        is "$name: $(<"$command"): exit status" 0 $?
        same "$name: $(<"$command")" "$scratch/output.${command##*.}" "$scratch/out"
    done
    is "$name: example commands" "$want" "$commands"
    grep -oE '(^|[^0-9.])[0-9]\.[0-9]{5}([^0-9]|$)' "$scratch/text" |
        grep -oE '[0-9]\.[0-9]{5}' | sort -u >"$scratch/named"
    is "$name: angles that anglegrid does not print" "" \
        "$(comm -23 "$scratch/named" "$scratch/angles" | xargs)"
done

finish
