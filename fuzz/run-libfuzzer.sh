#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (plus AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a while, starting from its seed
# corpus in tests/fixtures/fuzz/<name>/.
#
#   fuzz/run-libfuzzer.sh [-t SECONDS] [TARGET...]     (default: 60 s, every target)
#
# The build goes to $VORLIX_FUZZ_BUILD (default build-fuzz).
# New inputs go to fuzz/out/<name>/corpus (not committed); a crash leaves its
# input in fuzz/out/<name>/ as crash-*, leak-*, timeout-* or oom-*. Fix the
# fault, then copy that input into tests/fixtures/fuzz/<name>/ so the replay
# test keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
if [[ ${1:-} == -t ]]; then
  seconds=$2
  shift 2
fi

build=${VORLIX_FUZZ_BUILD:-build-fuzz}
# The usual macro for checks a fuzzer cannot pass (our PNG CRCs).
fuzz_mode=-DFUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIX_BUILD_GUI=OFF -DVORLIX_LIBFUZZER=ON \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined $fuzz_mode" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined $fuzz_mode" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
ninja -C "$build" -j2 vorlix_libfuzzer
driver=$build/bin/vorlix_libfuzzer

targets=("$@")
if ((${#targets[@]} == 0)); then
  # The list the driver prints when it is given no target.
  read -ra targets <<<"$(VORLIX_FUZZ_TARGET= "$driver" 2>&1 | sed -n 's/^set VORLIX_FUZZ_TARGET to one of: //p')"
fi

status=0
for name in "${targets[@]}"; do
  out=fuzz/out/$name
  mkdir -p "$out/corpus"
  seeds=tests/fixtures/fuzz/$name
  [[ -d $seeds ]] || seeds=
  echo "== $name: ${seconds}s"
  if ! VORLIX_FUZZ_TARGET=$name "$driver" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 \
       -max_len=65536 -print_final_stats=1 -artifact_prefix="$out/" "$out/corpus" $seeds \
       >"$out/log.txt" 2>&1; then
    echo "   FOUND A FAULT: see $out/log.txt and $out/"
    status=1
  fi
  grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$out/log.txt" | sed 's/^/   /' || true
done
exit $status
