#!/bin/bash
# SPDX-FileCopyrightText: 2026 The anglegrid-tools developers
# SPDX-License-Identifier: MIT
# The manual pages, as the build makes them, name the project's version and
# the date of its source, and carry every section a reader looks for; with
# groff, they render without a single warning.
# usage: manpages.sh text|groff VERSION SOURCE_DATE_EPOCH CONFIGURE_DATE PAGE...
# With no epoch the pages carry the day of configure, which may be before
# the day the tests run.
set -u
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
[[ $# -gt 4 && $1 == @(text|groff) ]] || usage "$@"
part=$1
version=$2
epoch=$3
date=$4
shift 4
[ -z "$epoch" ] || date=$(date -u -d "@$epoch" +%F)

for page in "$@"; do
    name=$(basename "$page")
    if [ "$part" = groff ]; then
        have groff || break
        groff -man -ww -z "$page" >"$scratch/warnings" 2>&1
        is "groff -man -ww $name: exit status" 0 $?
        empty "groff -man -ww $name: warnings" "$scratch/warnings"
        continue
    fi
    is "$name: date and version" "$date anglegrid-tools $version" \
        "$(awk '$1 == ".TH" { split($0, field, "\""); print $4, field[2] }' "$page")"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' EXAMPLES; do
        is "$name: section $section" 1 "$(grep -cx "\.SH \"\?$section\"\?" "$page")"
    done
done

finish
