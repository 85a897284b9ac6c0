#!/usr/bin/env bash
# What the Windows cross-build needs beyond scripts/deps.sh, kept apart so that the
# Linux build and tests never pull a cross compiler or Wine: Debian's mingw-w64 (posix
# threads), Wine to run the result, and pugixml's Debian source package unpacked into
# the folder given as $1.
#
# The source package comes from the package sources this machine's apt already uses:
# each of their "deb" entries (one-line .list files and deb822 .sources files) is
# copied with the type deb-src into a private source list, so that no file of the
# project names a package host, and apt's own configuration is left as it is.
# Usage: scripts/windows-deps.sh DEPS_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
deps_dir="${1:?usage: scripts/windows-deps.sh DEPS_DIR}"
scripts/deps.sh g++-mingw-w64-x86-64-posix wine64 dpkg-dev

if [ -f "$deps_dir/pugixml/src/pugixml.cpp" ]; then
  exit 0
fi
apt_dir="$deps_dir/apt"
rm -rf "$apt_dir"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources.list.d" "$deps_dir/download"
etc_apt="$(apt-config shell dir Dir::Etc/d | sed -n "s/^dir='\(.*\)'$/\1/p")"
etc_apt="${etc_apt:-/etc/apt/}"
# One-line entries: "deb [options] URI suite components" becomes "deb-src ...".
for list in "$etc_apt/sources.list" "$etc_apt"/sources.list.d/*.list; do
  [ -f "$list" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list"
done >"$apt_dir/sources.list"
# deb822 stanzas: the same stanza with "Types: deb-src" where it held "deb".
for sources in "$etc_apt"/sources.list.d/*.sources; do
  [ -f "$sources" ] || continue
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       { if (match($0, /(^|\n)Types:[^\n]*/)) {
           line = substr($0, RSTART, RLENGTH)
           if (line ~ /[[:space:]]deb([[:space:]]|$)/) {
             sub(/Types:[^\n]*/, "Types: deb-src")
             print
           }
         } }' "$sources" >"$apt_dir/sources.list.d/$(basename "$sources")"
done
if ! grep -qs . "$apt_dir/sources.list" "$apt_dir"/sources.list.d/*.sources; then
  echo "scripts/windows-deps.sh: apt has no package source configured (see $etc_apt)" >&2
  exit 1
fi
apt_options=(-o "Dir::Etc::SourceList=$(realpath "$apt_dir")/sources.list"
             -o "Dir::Etc::SourceParts=$(realpath "$apt_dir")/sources.list.d"
             -o "Dir::State::Lists=$(realpath "$apt_dir")/lists")
apt-get "${apt_options[@]}" update -qq
(cd "$deps_dir/download" && apt-get "${apt_options[@]}" source --download-only -qq pugixml)
rm -rf "$deps_dir/pugixml"
mkdir -p "$deps_dir/pugixml"
tar -xzf "$deps_dir"/download/pugixml_*.orig.tar.gz -C "$deps_dir/pugixml" --strip-components=1
