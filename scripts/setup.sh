# Shared by scripts/play and scripts/test: installs what is missing, then configures and builds.
# Sourced, not run: it leaves $root and $build set.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${ZB_BUILD_DIR:-$root/build}

packages=(
  cmake ninja-build g++ pkg-config
  libsfml-dev liblua5.2-dev libluabind-dev
  libboost-dev libboost-filesystem-dev libboost-system-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick libx11-dev x11-utils
  fonts-dejavu-core desktop-file-utils dpkg-dev debhelper lintian appstream
  clang-format graphviz
)
# Installed without what they recommend: devscripts is here for hardening-check alone, and its
# recommendations (a keyring, upload and repository tools) are large and never used.
lean_packages=(devscripts)

# The packages of the list named $1 that are not installed.
missing_of() {
  local -n list=$1
  for p in "${list[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

# Installs only what is missing and leaves the versions already installed alone (Mesa among them:
# the suite copes with Debian 12's own and with the archive's newer one).
install_missing() {
  local missing lean
  mapfile -t missing < <(missing_of packages)
  mapfile -t lean < <(missing_of lean_packages)
  [ ${#missing[@]} -eq 0 ] && [ ${#lean[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]} ${lean[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  [ ${#missing[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
  [ ${#lean[@]} -eq 0 ] ||
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${lean[@]}"
}

# Peak memory of the largest compile, in MiB, measured with GNU time's %M: 0.91 GiB for a file
# that includes luabind (bench/composite_bench.cpp), 0.96 GiB with the sanitizers
# (src/zb/renderer/spritedefinition.cpp).
compile_peak_mib=1000
sanitized_compile_peak_mib=1050

# Compile jobs: one per core, but no more than the available memory holds at $1 MiB a job, so that
# a many-core machine with little memory does not run out (Ninja's own default is cores + 2).
compile_jobs() {
  local available cores jobs
  available=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo)
  cores=$(nproc)
  jobs=$((available / $1))
  [ "$jobs" -le "$cores" ] || jobs=$cores
  [ "$jobs" -ge 1 ] || jobs=1
  echo "$jobs"
}

# Builds $1 with the parallel level that the user set, or else one that fits cores and memory.
build_folder() {
  cmake --build "$1" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(compile_jobs "$2")}"
}

# Configures $build (options in "$@", e.g. -DZB_WARNINGS_AS_ERRORS=ON) and builds it. A folder
# configured before, by hand or by another script, takes the options given here as well.
build_game() {
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  elif [ $# -gt 0 ]; then
    cmake "$build" "$@" > /dev/null
  fi
  build_folder "$build" "$compile_peak_mib"
}
