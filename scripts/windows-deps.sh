#!/usr/bin/env bash
# What the Windows cross-build needs beyond scripts/deps.sh, kept apart so that the
# Linux build and tests never pull a cross compiler or Wine: Debian's mingw-w64 (posix
# threads), Wine to run the result, and pugixml's Debian source package unpacked into
# the folder given as $1 (apt's own configuration is left as it is: a private source
# list is used for the one download).
# Usage: scripts/windows-deps.sh DEPS_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
deps_dir="${1:?usage: scripts/windows-deps.sh DEPS_DIR}"
scripts/deps.sh g++-mingw-w64-x86-64-posix wine64 dpkg-dev

if [ -f "$deps_dir/pugixml/src/pugixml.cpp" ]; then
  exit 0
fi
apt_dir="$deps_dir/apt"
mkdir -p "$apt_dir/lists/partial" "$deps_dir/download"
echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt_dir/sources.list"
apt_options=(-o "Dir::Etc::SourceList=$(realpath "$apt_dir")/sources.list"
             -o Dir::Etc::SourceParts=/dev/null
             -o "Dir::State::Lists=$(realpath "$apt_dir")/lists")
apt-get "${apt_options[@]}" update -qq
(cd "$deps_dir/download" && apt-get "${apt_options[@]}" source --download-only -qq pugixml)
rm -rf "$deps_dir/pugixml"
mkdir -p "$deps_dir/pugixml"
tar -xzf "$deps_dir"/download/pugixml_*.orig.tar.gz -C "$deps_dir/pugixml" --strip-components=1
