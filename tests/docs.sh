#!/bin/bash
# SPDX-FileCopyrightText: 2026 The anglegrid-tools developers
# SPDX-License-Identifier: MIT
# The project's Markdown files: every relative link, images included,
# points at a file that exists, and a link to a heading (#anchor) at a
# heading that exists, named as forges name them, so that moving a file or
# a section cannot break a link silently; and only the changelog names a
# release, this one (from project()) or any that the changelog heads, so
# that a release that changes project() and the changelog leaves no
# document behind; and the tests' time limit, as configure sets it, is
# written in the development guide alone.
# usage: docs.sh SOURCE_DIR VERSION TIME_LIMIT
set -u
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
[ $# = 3 ] || usage "$@"
top=$1
version=$2
time_limit=$3

# anchors FILE: the anchor of each heading, outside code blocks: lower
# case, without punctuation, blanks as hyphens, and -1, -2... on repeats.
anchors()
{
    awk '/^```/ { code = !code; next }
        !code && /^#+ / {
            h = tolower($0)
            sub(/^#+ +/, "", h)
            gsub(/[^a-z0-9 _-]/, "", h)
            gsub(/ /, "-", h)
            n = seen[h]++
            print (n ? h "-" n : h)
        }' "$1"
}

# Every release: the changelog's headings, and this one.
releases=$(sed -n 's/^## \([0-9][0-9.]*\) .*/\1/p' "$top/CHANGELOG.md")
is "CHANGELOG.md: a section for $version" 1 "$(grep -cxF "$version" <<<"$releases")"
releases=$(tr '\n' '|' <<<"$releases")
releases=${releases%|}

mapfile -t pages < <(cd "$top" &&
    find . \( -name build -o -name '.?*' \) -prune -o -name '*.md' -print | sort)
is "Markdown files in $top: none found" 0 "$([ ${#pages[@]} -gt 0 ]; echo $?)"
for page in "${pages[@]}"; do
    page=${page#./}
    dir=$(dirname "$top/$page")
    # Link targets outside code blocks: ](target)
    awk '/^```/ { code = !code; next } !code' "$top/$page" |
        grep -o '\]([^)]*)' | sed 's/^](//; s/)$//' >"$scratch/targets"
    while read -r target; do
        case $target in
        *:*) continue ;; # https:, mailto: and the like
        esac
        path=${target%%#*}
        file=$dir/${path:-$(basename "$page")}
        missing=
        if [ ! -e "$file" ]; then
            missing="no such file"
        elif [ "$path" != "$target" ] && ! grep -qxF "${target#*#}" <<<"$(anchors "$file")"; then
            missing="no such heading"
        fi
        is "$page: link to $target" "" "$missing"
    done <"$scratch/targets"
    # The changelog tells what each release was; the others, what this one is.
    [ "$page" != CHANGELOG.md ] || continue
    # The tests' time limit: its figure, once, in the development guide.
    limits=$(grep -cE '[0-9]+-second .timeout.|time limit of [0-9]+' "$top/$page")
    if [ "$page" = CONTRIBUTING.md ]; then
        is "$page: the tests' ${time_limit}-second time limit" "1 1" \
            "$limits $(grep -c "$time_limit-second \`timeout\`" "$top/$page")"
    else
        is "$page: the tests' time limit (link to the development guide)" 0 "$limits"
    fi
    # A release's version, or a package or release named with any version.
    is "$page: a release's version (write VERSION)" "" \
        "$(grep -nE "(^|[^0-9.])(${releases//./\\.})([^0-9]|$)|anglegrid-tools[-_][0-9]" \
            "$top/$page")"
done

finish
