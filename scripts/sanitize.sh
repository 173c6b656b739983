# Shared by scripts/test and scripts/bench: a second build of everything but the benchmarks with
# AddressSanitizer and UndefinedBehaviorSanitizer, where any finding ends the process.
# Sourced after setup.sh: it leaves $sanitize_build set and exports the sanitizer options.
# GCC's "undefined" leaves out float-cast-overflow: a NaN or out-of-range float converted to an
# integer is undefined behaviour too, and the pixel and world conversions make many of them.
sanitize_build=${ZB_SANITIZE_BUILD_DIR:-$root/build-sanitize}
sanitize_flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"

# halt_on_error and abort_on_error: a finding ends the program by signal, never by a status a
# test could take for an orderly FATAL exit. detect_leaks=0 for the suite as a whole: a FATAL line
# ends the process with exit(1) from deep inside a call, abandoning what the stack owns; the
# registries live until the process ends by design and tests create them afresh; and some Mesa
# releases leave a block behind in every process that draws, once their driver is unloaded. The
# definition loader's fuzz children turn it back on (tests/hardening/loadercase.cpp): that
# program owns everything it makes, on every exit, and keeps the driver mapped. Growth during a
# run is the soak test's heap check.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=0"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"

# Options in "$@" (e.g. -DZB_WARNINGS_AS_ERRORS=ON) apply to a folder configured before as well.
# The Debian package's checks stay in the plain build: the package is built with its own flags, so
# a second run here would build and compare the same package again.
build_sanitized() {
  # Configured afresh when the flags changed since the folder was made.
  if [ ! -f "$sanitize_build/build.ninja" ] ||
    ! grep -qxF "CMAKE_CXX_FLAGS:STRING=$sanitize_flags" "$sanitize_build/CMakeCache.txt"; then
    cmake -S "$root" -B "$sanitize_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZB_BUILD_BENCH=OFF \
      -DZB_PACKAGE_TESTS=OFF -DCMAKE_CXX_FLAGS="$sanitize_flags" -DCMAKE_C_FLAGS="$sanitize_flags" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" "$@"
  else
    cmake "$sanitize_build" -DZB_PACKAGE_TESTS=OFF "$@" > /dev/null
  fi
  build_folder "$sanitize_build" "$sanitized_compile_peak_mib"
}
