#!/usr/bin/env bash
# The whole test suite, as CI runs it: installs what the tests need (Debian 12), builds
# and tests once plainly (Release, configured for /usr) and once with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzzers, the Win32 build under Wine, the viewer's
# smoke run under Xvfb, the benchmark once on small areas (its figures assert
# nothing), the Debian package installed and used, and the other build types
# with both compilers. Warnings are errors in every build here.
#
#   tools/run-tests.sh            everything
#   tools/run-tests.sh --native   only the two native builds and their tests
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)

# Everything the steps below need, in one go (tools/ci/packages lists it by step).
if [ "${1:-}" = --native ]; then
  tools/ci/install-packages.sh build native
else
  tools/ci/install-packages.sh build native fuzz smoke win32 package format
fi

native_build() {  # dir, extra cmake arguments...
  local dir=$1; shift
  cmake -S "$top" -B "$dir" -G Ninja -DORVEX_VIEWER_UI=ON -DORVEX_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300)
}

if [ "${1:-}" != --native ]; then
  echo "== format"
  tools/ci/format-check.sh
fi

echo "== plain build"
native_build "$top/build-ci" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/tools/lsan.supp}
native_build "$top/build-ci-asan" -DORVEX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

[ "${1:-}" = --native ] && exit 0

echo "== benchmark on small areas (figures only)"
"$top/tools/bench/run.sh" --build "$top/build-ci" --sizes "2000 4000" --runs 1 \
  --work "$top/build-ci/bench"

echo "== fuzz"
tools/ci/fuzz.sh
echo "== win32"
tools/ci/win32.sh
echo "== viewer-smoke"
tools/ci/viewer-smoke.sh "$top/build-ci/smoke" "$top/build-ci"
echo "== package"
tools/ci/package.sh "$top/build-ci"
echo "== build-matrix"
tools/ci/build-matrix.sh --except gcc:Release
echo "== all tests passed"
