#!/bin/bash
# SPDX-FileCopyrightText: 2026 The anglegrid-tools developers
# SPDX-License-Identifier: MIT
# The tarball, the Debian package and the RPM: named for the version and
# the architecture, each with a checksum that matches, holding what the
# package manager expects, and clean under the distributions' checkers.
# usage: packages.sh CPACK BUILD_DIR VERSION PROCESSOR DEBIAN_ARCH RPM_ARCH SOURCE_DATE_EPOCH
#            MUSL_COPYRIGHT MUSL_LIBC   (the epoch configure took, if any; musl's copyright
#            file and libc.a, a static build's, else empty)
set -u
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
[ $# = 9 ] || usage "$@"
cpack=$1
build=$2
version=$3
processor=$4
debian_arch=$5
rpm_arch=$6
epoch=$7
musl_copyright=${8:-}
musl_libc=${9:-}

name=anglegrid-tools
# Every release's changes, newest first, and a snapshot's own entry above them.
releases=$(sed -n 's/^## \([0-9][0-9.]*\) - .*/\1/p' "$here/../CHANGELOG.md")
[ "$(head -n 1 <<<"$releases")" = "$version" ] || releases=$version$'\n'$releases
tarball=$name-$version-Linux-$processor.tar.gz
deb=${name}_${version}_$debian_arch.deb
rpm=$name-$version-1.$rpm_arch.rpm
generators="TGZ;DEB"
packages=("$tarball" "$deb")
if have rpmbuild; then
    generators+=";RPM"
    packages+=("$rpm")
fi
# Packages carry the source time that configure took (SOURCE_DATE_EPOCH, or
# the commit's), never the build time, so that the same commit gives the
# same bytes, also from a plain cpack with no SOURCE_DATE_EPOCH; and a
# packager's strict umask must not make their folders unreadable to others
# (lintian and rpmlint check below).
umask 077
env -u SOURCE_DATE_EPOCH "$cpack" -G "$generators" -B "$scratch" \
    --config "$build/CPackConfig.cmake" >"$scratch/log" 2>&1 ||
    fail "cpack -G $generators: $(cat "$scratch/log")"
umask 022
export TZ=UTC
stamp=
if [ -n "$epoch" ]; then
    stamp=$(date -d "@$epoch" '+%F %T')
else
    skip "time stamps: configure found no source time (no SOURCE_DATE_EPOCH, no git)"
fi
for package in "${packages[@]}"; do
    (cd "$scratch" && sha256sum --quiet -c "$package.sha256") >/dev/null 2>&1
    is "$package: checksum file" 0 $?
done

# Read whole, or not at all: a tarball cut short fails here, not only
# for the user who unpacks it.
tar --numeric-owner --full-time -tvzf "$scratch/$tarball" >"$scratch/listing"
is "tar -tvzf $tarball: exit status" 0 $?
[ -z "$stamp" ] || is "time stamps in the tarball" "$stamp" \
    "$(awk '{ print $4, $5 }' "$scratch/listing" | sort -u)"
# Unpacked by root, the files must belong to root, whoever packaged them,
# and be readable by all, whatever the packager's umask.
is "owners in the tarball" 0/0 "$(awk '{ print $2 }' "$scratch/listing" | sort -u)"
is "modes in the tarball" "-rw-r--r-- -rwxr-xr-x drwxr-xr-x" \
    "$(awk '{ print $1 }' "$scratch/listing" | sort -u | xargs)"
is "modes of the Debian package's members" rw-r--r-- \
    "$(ar tv "$scratch/$deb" | awk '{ print $1 }' | sort -u)"

# Static programs carry the notice of what they contain in each package.
notice=
[ -z "$musl_copyright" ] || notice=THIRD-PARTY-NOTICES

awk '!/\/$/ { sub("^[^/]*/", "", $6); print $6 }' "$scratch/listing" | sort >"$scratch/files"
shipped_files share/doc/$name/LICENSE ${notice:+share/doc/$name/$notice} >"$scratch/want"
same "files in the tarball" "$scratch/want" "$scratch/files"
if [ -n "$notice" ]; then
    tar -xOzf "$scratch/$tarball" --wildcards "*/$notice" >"$scratch/notice"
    is "tar -xOzf $tarball */$notice: exit status" 0 $?
    has_notice "the tarball's notice" "$scratch/notice" "$musl_copyright"
fi

# The packaged programs are stripped; they must still work, and a program
# built for another machine runs only under that machine's emulator.
tar -xzf "$scratch/$tarball" -C "$scratch"
is "tar -xzf $tarball: exit status" 0 $?
run "$scratch/${tarball%.tar.gz}/bin/anglegrid" >"$scratch/out"
same "anglegrid from the tarball" "$golden/anglegrid-table" "$scratch/out"

if have dpkg-deb; then
    dpkg-deb --fsys-tarfile "$scratch/$deb" | tar --full-time -tv >"$scratch/listing"
    is "dpkg-deb --fsys-tarfile $deb | tar -tv: exit status" 0 $?
    [ -z "$stamp" ] || is "time stamps in the Debian package" "$stamp" \
        "$(awk '{ print $4, $5 }' "$scratch/listing" | sort -u)"
    dpkg-deb -x "$scratch/$deb" "$scratch/deb"
    is "dpkg-deb -x $deb: exit status" 0 $?
    run "$scratch/deb/usr/bin/anglegrid" >"$scratch/out"
    same "anglegrid from the Debian package" "$golden/anglegrid-table" "$scratch/out"

    awk '!/\/$/ { sub("^\\./usr/", "", $6); print $6 }' "$scratch/listing" | sort \
        >"$scratch/files"
    shipped_files share/doc/$name/copyright share/doc/$name/changelog.gz \
        share/lintian/overrides/$name >"$scratch/want"
    same "files in the Debian package" "$scratch/want" "$scratch/files"
    for field in Package:$name Version:$version Section:utils Architecture:$debian_arch \
        Multi-Arch:foreign; do
        is "Debian package ${field%%:*}" "${field#*:}" \
            "$(dpkg-deb -f "$scratch/$deb" "${field%%:*}")"
    done
    changes=$(gzip -dc "$scratch/deb/usr/share/doc/$name/changelog.gz" |
        sed -n "s/^$name (\([^)]*\)) unstable; urgency=medium$/\1/p")
    is "the Debian changelog's releases, newest first" "$releases" "$changes"
    # The copyright file holds the notice as the comment of its header
    # paragraph, and the field names musl's Debian source, as the fetched
    # musl records it or as dpkg tells it for the host's; nothing asks for
    # musl's source to be kept, so no Built-Using.
    copyright=$scratch/deb/usr/share/doc/$name/copyright
    awk '/^Comment:/ { on = 1; next } on && !/^ / { exit } on' "$copyright" |
        sed 's/^ //; s/^\.$//' >"$scratch/comment"
    if [ -n "$notice" ]; then
        same "copyright: the comment" "$scratch/notice" "$scratch/comment"
    else
        empty "copyright without a notice: comment" "$scratch/comment"
    fi
    source=
    if [ -e "${musl_libc%/lib/libc.a}/static-built-using" ]; then
        source=$(<"${musl_libc%/lib/libc.a}/static-built-using")
    elif [ -n "$musl_libc" ] && owner=$(dpkg-query -S "$musl_libc" 2>/dev/null); then
        # shellcheck disable=SC2016 # dpkg's own format
        source=$(dpkg-query -W -f='${source:Package} (= ${source:Version})' "${owner%%:*}")
    fi
    [ -z "$musl_libc" ] || [ -n "$source" ] || skip "Static-Built-Using: no Debian source for musl"
    is "Static-Built-Using" "$source" "$(dpkg-deb -f "$scratch/$deb" Static-Built-Using)"
    is "Built-Using" "" "$(dpkg-deb -f "$scratch/$deb" Built-Using)"
fi
if have lintian; then
    # lintian leaves cache files in TMPDIR: in the scratch folder they go
    # with it.
    TMPDIR=$scratch lintian "$scratch/$deb" >"$scratch/lintian" 2>&1
    status=$?
    is "lintian: exit status" 0 $status
    [ $status -eq 0 ] || cat "$scratch/lintian"
    is "lintian: errors and warnings" "" "$(grep -E '^[EW]:' "$scratch/lintian")"
fi

if [ -e "$scratch/$rpm" ]; then
    rpm -qp --qf '[%{filemodes:perms} %{filenames}\n]' "$scratch/$rpm" 2>/dev/null |
        awk '!/^d/ { sub("^/usr/", "", $2); print $2 }' | sort >"$scratch/files"
    is "rpm -qp $rpm: exit status" 0 $?
    shipped_files share/licenses/$name/LICENSE ${notice:+share/licenses/$name/$notice} \
        >"$scratch/want"
    same "files in the RPM" "$scratch/want" "$scratch/files"
    if [ -n "$notice" ]; then
        is "RPM: the notice is a licence file" /usr/share/licenses/$name/$notice \
            "$(rpm -qpL "$scratch/$rpm" 2>/dev/null | grep -F "$notice")"
    fi
    if have rpm2archive; then
        mkdir "$scratch/rpm"
        rpm2archive - <"$scratch/$rpm" | tar -xz -C "$scratch/rpm"
        is "rpm2archive $rpm | tar -xz: exit status" 0 $?
        run "$scratch/rpm/usr/bin/anglegrid" >"$scratch/out"
        same "anglegrid from the RPM" "$golden/anglegrid-table" "$scratch/out"
        [ -z "$notice" ] || same "the RPM's notice" "$scratch/notice" \
            "$scratch/rpm/usr/share/licenses/$name/$notice"
    fi
    # The licences of what the programs hold, no relocation, no group left
    # unknown, and for static programs no requirement but rpm's own.
    licence=MIT
    if [ -n "$notice" ]; then
        licence="MIT AND GPL-3.0-or-later WITH GCC-exception-3.1"
        requires=$(rpm -qpR "$scratch/$rpm" 2>&1)
        is "rpm -qpR $rpm: exit status" 0 $?
        is "RPM requirements of static programs, but rpm's own" "" \
            "$(grep -v '^rpmlib(' <<<"$requires")"
    fi
    is "RPM name, version, architecture, licence, relocations, group" \
        "$name $version-1 $rpm_arch $licence (none) Applications/System" \
        "$(rpm -qp --qf '%{name} %{version}-%{release} %{arch} %{license} %{prefixes} %{group}' \
            "$scratch/$rpm")"
    changes=$(rpm -qp --changelog "$scratch/$rpm" | sed -n 's/^\* .* - \(.*\)-1$/\1/p')
    is "the RPM changelog's releases, newest first" "$releases" "$changes"
    [ -z "$epoch" ] || is "RPM build time" "$epoch" "$(rpm -qp --qf '%{buildtime}' "$scratch/$rpm")"
    if have rpmlint; then
        # Our filters, whichever of them apply to this build and rpmlint.
        rpmlint --ignore-unused-rpmlintrc -r "$here/../packaging/rpmlintrc" "$scratch/$rpm" \
            >"$scratch/rpmlint" 2>&1
        is "rpmlint: exit status, errors and warnings" "0 0 errors, 0 warnings" \
            "$? $(grep -o '[0-9]* errors, [0-9]* warnings' "$scratch/rpmlint")"
    fi
fi

finish
