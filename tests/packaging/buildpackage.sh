#!/bin/sh
# buildpackage.sh SOURCE OUT [DATE]: builds the Debian source and binary packages as dpkg-buildpackage
# does, from a copy of SOURCE's files (tracked and new ones, without the build folders and what git
# ignores) in OUT/zorbin-xmas, with the same files less debian/ as the upstream tarball, so that
# the .dsc, the .deb files and the .changes naming them land in OUT. The package's own tests are
# left out (nocheck): this suite runs them. The build's output goes to OUT/build.log. With DATE,
# every copied file carries that time, as files checked out at another time would.
set -eu
source=$1
out=$2
date=${3:-}
if ! git -C "$source" rev-parse --git-dir > /dev/null 2>&1; then
  echo "$source is no git checkout: its files cannot be told from build output"
  exit 1
fi
rm -rf "$out"
mkdir -p "$out/zorbin-xmas"
git -C "$source" ls-files -z --cached --others --exclude-standard |
  (cd "$source" && tar --null --ignore-failed-read -T - -cf -) | tar -x -C "$out/zorbin-xmas"
cd "$out/zorbin-xmas"
[ -z "$date" ] || find . -exec touch -h -d "$date" {} +
upstream=$(dpkg-parsechangelog -S Version | sed 's/-[^-]*$//')
tar -C .. --exclude=zorbin-xmas/debian -cJf "../zorbin-xmas_$upstream.orig.tar.xz" zorbin-xmas
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
if ! DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc -Pnocheck > "$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log"
  exit 1
fi
