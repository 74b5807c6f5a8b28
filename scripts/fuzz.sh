#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a bounded
# time on its committed seed corpus. Any crash, leak or sanitizer report
# fails the run. FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${FUZZ_SECONDS:-60}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPANO_FUZZ=ON -DPANO_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)"
status=0
for target in build-fuzz/fuzz/*_fuzzer; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="fuzz/corpus/${name%_fuzzer}"
  work="build-fuzz/corpus-$name"
  mkdir -p "$work"
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  echo "== $name for ${SECONDS_PER_TARGET}s"
  if ! (cd build-fuzz && "./fuzz/$name" -max_total_time="$SECONDS_PER_TARGET" -rss_limit_mb=2048 \
        -print_final_stats=1 "../$work" 2>"$name.log"); then
    echo "!! $name found a fault:"; tail -50 "build-fuzz/$name.log"; status=1
  else
    grep -E 'stat::number_of_executed_units' "build-fuzz/$name.log" || true
  fi
done
exit $status
