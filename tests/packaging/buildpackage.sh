#!/bin/sh
# buildpackage.sh SOURCE OUT: builds the Debian package as dpkg-buildpackage does, from a copy of
# SOURCE's files (tracked and new ones, without the build folders and what git ignores) in
# OUT/zorbin-xmas, so the .deb files land in OUT. The package's own tests are left out (nocheck):
# this suite runs them. The build's output goes to OUT/build.log.
set -eu
source=$1
out=$2
rm -rf "$out"
mkdir -p "$out/zorbin-xmas"
git -C "$source" ls-files -z --cached --others --exclude-standard |
  (cd "$source" && tar --null --ignore-failed-read -T - -cf -) | tar -x -C "$out/zorbin-xmas"
cd "$out/zorbin-xmas"
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
if ! DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc -b -Pnocheck > "$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log"
  exit 1
fi
