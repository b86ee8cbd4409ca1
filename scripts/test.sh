#!/usr/bin/env bash
# Installs what is missing, builds Vorlix twice (plain, and with AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs every test in both builds; then the
# scan and extraction tests once more under ThreadSanitizer (build-tsan/).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  # Window tests need a display: give the whole run one virtual X server.
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DVORLIX_SANITIZE=ON

# ThreadSanitizer over the threaded parts: the scan walk and the extraction
# workers (their tests only, to keep the run short).
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIX_TSAN=ON >/dev/null
cmake --build build-tsan -j "$jobs" --target test_scanner filelist_extraction_test sondrix codrix
build-tsan/tests/test_scanner
build-tsan/tests/filelist_extraction_test
