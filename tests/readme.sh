#!/bin/bash
# SPDX-FileCopyrightText: 2026 The anglegrid-tools developers
# SPDX-License-Identifier: MIT
# The README shows the programs' real output: each command of its console
# examples, run with these programs as anglegrid and orderflag, writes
# exactly the lines shown under it, trailing blanks included.
# usage: readme.sh README ANGLEGRID ORDERFLAG
set -u
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
[ $# = 3 ] || usage "$@"
readme=$1

# The programs under their own names, through the emulator if any.
mkdir "$scratch/bin"
for prog in "$2:anglegrid" "$3:orderflag"; do
    if [ ${#emulator[@]} -gt 0 ]; then
        call=$(printf '%q ' "${emulator[@]}" -0 "${prog#*:}" "${prog%:*}")
    else
        call=$(printf 'exec -a %q %q' "${prog#*:}" "${prog%:*}")
    fi
    printf '#!/bin/bash\n%s "$@"\n' "$call" >"$scratch/bin/${prog#*:}"
    chmod +x "$scratch/bin/${prog#*:}"
done

# Each command, from its "$ " line, with the lines up to the next command
# or the block's end as what it must write: commands.N and output.N.
awk -v dir="$scratch" '
    /^```console$/ { on = 1; next }
    on && /^```$/ { on = 0; next }
    on && /^\$ / {
        n++
        print substr($0, 3) >(dir "/command." n)
        printf "" >(dir "/output." n)
        next
    }
    on { print >>(dir "/output." n) }' "$readme"
commands=0
for command in "$scratch"/command.*; do
    commands=$((commands + 1))
    PATH=$scratch/bin:$PATH bash -c "$(<"$command")" >"$scratch/out" 2>&1
    is "README: $(<"$command"): exit status" 0 $?
    same "README: $(<"$command")" "$scratch/output.${command##*.}" "$scratch/out"
done
# The table, the truncated table, orderflag's four flags, both screens.
is "README: console commands" 5 "$commands"

finish
