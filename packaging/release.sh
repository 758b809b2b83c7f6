#!/bin/bash
# SPDX-FileCopyrightText: 2026 The anglegrid-tools developers
# SPDX-License-Identifier: MIT
# usage: packaging/release.sh DIR
# A release, as users receive it: from a clean clone of HEAD, never the working tree, the source
# release and every architecture's packages, each made and tested by its workflow, then signed
# and laid out in DIR, a folder for any static web server:
#   the release files                  the source release, and each architecture's .deb, RPM
#                                      (signed) and tarball, named as the workflows name them
#   SHA256SUMS, SHA256SUMS.asc         their checksums, and a detached signature of those
#   anglegrid-tools.asc                the public key that signs it all
#   dists/stable/                      an APT repository of one suite for every Debian-family
#                                      release (the programs are static), every architecture,
#                                      with a signed InRelease, made by apt-ftparchive
#   repodata/, anglegrid-tools.repo    a DNF repository, made by createrepo_c, with signed
#                                      metadata, and the .repo file that checks signatures
#   changelogs/                        the changelog of each package, for apt changelog
#   INSTALL.md                         the commands that add the repositories and install
# It runs as root on a host with the build's and the packages' tools (CI's host lane, once
# ready).  Its environment:
#   RELEASE_URL            where DIR will be served (http, https or file); INSTALL.md and the
#                          .repo name it
#   RELEASE_KEY            the signing key, in GNUPGHOME; without it, a throwaway key made for
#                          this run alone, which INSTALL.md says
#   RELEASE_ARCHITECTURES  Debian's names of the architectures to build (default: every one of
#                          cmake/architectures.txt)
#   RELEASE_WORK           a folder to clone and build in, kept, with a throwaway key's
#                          GNUPGHOME (default: a temporary one)
# A snapshot (cmake/version.cmake) makes a snapshot release, which it and INSTALL.md say.
set -euo pipefail
name=anglegrid-tools
say()
{
    echo "release: $*"
}
die()
{
    echo "release: $*" >&2
    exit 1
}
[[ $# == 1 && $1 != -* ]] || die "usage: packaging/release.sh DIR (and see its first lines)"
dir=$(realpath -m "$1")
[[ ${RELEASE_URL:-} =~ ^(https?|file)://[^[:space:]]+$ ]] ||
    die "RELEASE_URL must say where DIR will be served, as http://, https:// or file://"
url=${RELEASE_URL%/}
[ ! -e "$dir" ] || [ -z "$(ls -A "$dir")" ] || die "$dir is not empty"
for tool in git cmake dpkg gpg gpgv apt-ftparchive apt-get createrepo_c rpmsign rpmkeys; do
    type -P "$tool" >/dev/null || die "$tool is not installed"
done
top=$(cd "$(dirname "$0")/.." && pwd)
# At the end: no agent of a throwaway key left running, no temporary folder left.
work=${RELEASE_WORK:-} temporary='' throwaway=''
if [ -z "$work" ]; then
    work=$(mktemp -d)
    temporary=yes
fi
cleanup()
{
    [ -z "$throwaway" ] || gpgconf --kill gpg-agent
    [ -z "$temporary" ] || rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work"
[ ! -e "$work/src" ] || die "RELEASE_WORK: $work already holds a build"

# The commit, and what it makes.
git clone -q "$top" "$work/src"
cd "$work/src"
say "commit $(git log -1 --format='%h, %s')"
[ -z "$(git -C "$top" status --porcelain)" ] || say "the working tree's changes are not released"
version=$(cmake -P cmake/version.cmake)
kind=release
[[ $version != *+* ]] || kind=snapshot
host=$(dpkg --print-architecture)
declare -A rows
order=()
while read -r debian _ processor rpm _; do
    rows[$debian]="$processor $rpm"
    order+=("$debian")
done < <(cmake -P cmake/architectures.cmake)
read -r -a archs <<<"${RELEASE_ARCHITECTURES:-${order[*]}}"
files=("$name-$version.tar.gz")
for arch in "${archs[@]}"; do
    [ -n "${rows[$arch]:-}" ] || die "RELEASE_ARCHITECTURES: $arch is not in the table"
    read -r processor rpm <<<"${rows[$arch]}"
    files+=("${name}_${version}_$arch.deb" "$name-$version-1.$rpm.rpm"
        "$name-$version-Linux-$processor.tar.gz")
done
say "the $kind $version: ${#files[@]} release files, for ${archs[*]}"

# Built and tested as the workflows do it, the host's packages natively.
umask 022
for arch in dist "${archs[@]}"; do
    workflow=package-$arch
    [ "$arch" != dist ] || workflow=dist
    [ "$arch" != "$host" ] || workflow=package
    say "$workflow"
    cmake --workflow --preset "$workflow" >"$work/$workflow.log" 2>&1 ||
        { tail -n 40 "$work/$workflow.log"; die "the $workflow workflow failed"; }
done
made=$(cd build/packages && find . -maxdepth 1 -type f ! -name '*.sha256' -printf '%f\n' | sort)
[ "$made" = "$(printf '%s\n' "${files[@]}" | sort)" ] ||
    die "the workflows made not the release files but these:"$'\n'"$made"
(cd build/packages && sha256sum --quiet -c "${files[@]/%/.sha256}")
mkdir -p "$dir"
for file in "${files[@]}"; do
    cp "build/packages/$file" "$dir/"
done
cd "$dir"

# The key: the maintainer's, or a throwaway one, kept only in a RELEASE_WORK that is kept.
if [ -z "${RELEASE_KEY:-}" ]; then
    export GNUPGHOME=$work/gnupg
    install -d -m 700 "$GNUPGHOME"
    throwaway=yes
    gpg --batch --quiet --passphrase '' --quick-gen-key \
        "$name throwaway release key <devel@$name.invalid>" rsa3072 sign 30d 2>"$work/key.log" ||
        { cat "$work/key.log"; die "gpg cannot make a throwaway key"; }
    RELEASE_KEY=$(gpg --with-colons --list-secret-keys 2>/dev/null |
        awk -F: '$1 == "fpr" { print $10; exit }')
fi
key=$(gpg --with-colons --list-secret-keys "$RELEASE_KEY" 2>/dev/null |
    awk -F: '$1 == "fpr" { print $10; exit }')
[ -n "$key" ] || die "RELEASE_KEY: no secret key '$RELEASE_KEY' in ${GNUPGHOME:-~/.gnupg}"
gpg --armor --export "$key" >"$name.asc"
gpg --dearmor <"$name.asc" >"$work/keyring.gpg"
sign()
{
    gpg --batch --quiet --yes --local-user "$key" --armor "$@"
}
# verify SIGNATURE FILE: SIGNATURE is the key's, on FILE.
verify()
{
    gpgv --keyring "$work/keyring.gpg" "$@" >"$work/gpgv.log" 2>&1 ||
        { cat "$work/gpgv.log"; die "$1 does not check"; }
}

# Each RPM signed, and checked against the key as rpm does it; signing adds a signature and
# changes nothing of what was built and tested, its header and its payload.
rpms=()
for file in "${files[@]}"; do
    [[ $file != *.rpm ]] || rpms+=("$file")
done
if [ ${#rpms[@]} -gt 0 ]; then
    rpmsign --define "_gpg_name $key" --define "__gpg $(type -P gpg)" --addsign "${rpms[@]}" \
        >"$work/rpmsign.log" 2>&1 || { cat "$work/rpmsign.log"; die "rpmsign failed"; }
fi
rpmkeys --dbpath "$work/rpmdb" --import "$name.asc"
digests='%{SHA256HEADER} %{PAYLOADDIGEST}'
for rpm in "${rpms[@]}"; do
    [[ $(rpmkeys --dbpath "$work/rpmdb" --checksig "$rpm") == *": digests signatures OK" ]] ||
        die "$rpm: its signature does not check"
    [ "$(rpm -qp --qf "$digests" "$rpm" 2>/dev/null)" = \
        "$(rpm -qp --qf "$digests" "$work/src/build/packages/$rpm")" ] ||
        die "$rpm: signing changed its header or its payload"
done

sha256sum "${files[@]}" >SHA256SUMS
sign --detach-sign --output SHA256SUMS.asc SHA256SUMS
verify SHA256SUMS.asc SHA256SUMS

# The APT repository: the packages stay at the top, where the index points; its Release file
# says where apt changelog finds each package's changelog.
changelog=changelogs/main/${name:0:1}/$name/${name}_${version}_changelog
mkdir -p "${changelog%/*}"
cp "$work/src/build/dist/packaging/changelog" "$changelog"
mkdir -p dists/stable/main
for arch in "${archs[@]}"; do
    mkdir -p "dists/stable/main/binary-$arch"
    apt-ftparchive --arch "$arch" packages . >"dists/stable/main/binary-$arch/Packages"
    gzip -9nk "dists/stable/main/binary-$arch/Packages"
done
apt-ftparchive -o APT::FTPArchive::Release::Origin="$name" \
    -o APT::FTPArchive::Release::Label="$name" -o APT::FTPArchive::Release::Suite=stable \
    -o APT::FTPArchive::Release::Codename=stable -o APT::FTPArchive::Release::Components=main \
    -o APT::FTPArchive::Release::Architectures="${archs[*]}" \
    -o APT::FTPArchive::Release::Description="$name, $kind $version" \
    release dists/stable >"$work/Release"
sed "/^Date: /a Changelogs: $url/changelogs/@CHANGEPATH@_changelog" "$work/Release" \
    >dists/stable/Release
sign --clearsign --output dists/stable/InRelease dists/stable/Release
sign --detach-sign --output dists/stable/Release.gpg dists/stable/Release

# The DNF repository: the same RPMs, with signed metadata.
createrepo_c --quiet --no-database .
sign --detach-sign --output repodata/repomd.xml.asc repodata/repomd.xml
verify repodata/repomd.xml.asc repodata/repomd.xml
cat >"$name.repo" <<EOF
[$name]
name=$name
baseurl=$url/
enabled=1
gpgcheck=1
repo_gpgcheck=1
gpgkey=file:///etc/pki/rpm-gpg/RPM-GPG-KEY-$name
metadata_expire=6h
EOF

# apt reads the repository as a user's would, through its own lists.
mkdir -p "$work/apt/lists/partial" "$work/apt/parts"
echo "deb [signed-by=$dir/$name.asc] file://$dir stable main" >"$work/apt/sources.list"
apt=(-o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts="$work/apt/parts"
    -o Dir::State::Lists="$work/apt/lists" -o Debug::NoLocking=1 -o APT::Architecture="$host"
    -o APT::Sandbox::User=root)
apt-get -q "${apt[@]}" update >"$work/apt/update.log" 2>&1 ||
    { cat "$work/apt/update.log"; die "apt-get update cannot read the repository"; }
! grep -E '^(W|E):' "$work/apt/update.log" ||
    die "apt-get update warns about the repository"

fingerprint=$(sed 's/..../& /g; s/ $//' <<<"$key")
keysum=$(sha256sum <"$name.asc" | cut -d' ' -f1)
# What this folder is: a throwaway key's, a snapshot's, in the first paragraph.
about=
[ -z "$throwaway" ] || about+="**Signed with a throwaway key**, made for one run of
packaging/release.sh, and no maintainer's: this folder shows how a release is laid out,
and is no release to trust."
[ "$kind" = release ] || about+="${about:+ }This is a snapshot, $version, built from commit
$(git -C "$work/src" rev-parse --short=7 HEAD) after release ${version%%+*}: it is no release."
[ -z "$about" ] || about+=$'\n\n'
cat >INSTALL.md <<EOF
# $name $version

${about}The files here are served at $url/.
Each is listed with its SHA-256 in \`SHA256SUMS\`, which \`SHA256SUMS.asc\` signs with the
key in \`$name.asc\`:

    $fingerprint

## Debian, Ubuntu and their derivatives

As root, with apt's own tools (no curl or gnupg needed): the key, checked against its
SHA-256, then the repository, whose one suite serves every release:

\`\`\`sh
mkdir -p /etc/apt/keyrings
/usr/lib/apt/apt-helper download-file $url/$name.asc /etc/apt/keyrings/$name.asc SHA256:$keysum
echo "deb [signed-by=/etc/apt/keyrings/$name.asc] $url stable main" \\
    >/etc/apt/sources.list.d/$name.list
apt-get update
apt-get install $name
\`\`\`

\`apt-get upgrade\` then brings each new release, \`apt changelog $name\` shows every
release's changes, and \`apt-get purge $name\` removes it.

## Fedora, RHEL and the like

As root, the key, checked against its SHA-256, where the repository's file names it, then
that file; dnf checks the repository's metadata and every package against the key:

\`\`\`sh
curl -fsSL --create-dirs -o /etc/pki/rpm-gpg/RPM-GPG-KEY-$name $url/$name.asc
echo "$keysum  /etc/pki/rpm-gpg/RPM-GPG-KEY-$name" | sha256sum -c
curl -fsSL --create-dirs -o /etc/yum.repos.d/$name.repo $url/$name.repo
dnf install $name
\`\`\`

\`dnf upgrade\` brings each new release, once dnf reads the repository again (within six
hours, or at once with \`--refresh\`), and \`dnf remove $name\` removes it.

## Any Linux

The tarballs hold the programs, static, with their manual pages: unpack one and run
\`bin/anglegrid\`. \`$name-$version.tar.gz\` is the source release.
EOF
say "wrote $dir: the $kind $version, ${#files[@]} release files, signed by $key" \
    "${throwaway:+(a throwaway key)}"
