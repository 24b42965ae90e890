#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target under tests/fuzz for SECONDS each (default 60),
# a few at a time (FUZZ_JOBS, default: the number of cores). Each target starts from its committed
# seed corpus (read only; new inputs go to a scratch folder) and its dictionary when it has one.
# Fails when any target finds a crash, a leak, an undefined-behaviour report or an input that runs
# over 1 second; the failing input is kept under <build>/findings/<target>/. FUZZ_BUILD_DIR picks
# another build folder than build/fuzz.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build="${FUZZ_BUILD_DIR:-$root/build/fuzz}"
jobs="${FUZZ_JOBS:-$(nproc)}"

cmake --preset fuzz -B "$build" >/dev/null
mkdir -p "$build"
if ! cmake --build "$build" --target island_fuzzers -j "$(nproc)" >"$build/fuzz-build.log" 2>&1; then
  grep -v -E '^\[[0-9]+/[0-9]+\] ' "$build/fuzz-build.log"
  echo "run-fuzz: the fuzz build FAILED"
  exit 1
fi

targets=()
for source in tests/fuzz/*Fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done

scratch="$(mktemp -d "${TMPDIR:-/tmp}/island-fuzz-run.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_one() {
  local target="$1"
  local findings="$build/findings/$target"
  local dict=()
  [ -f "tests/fuzz/$target.dict" ] && dict=("-dict=tests/fuzz/$target.dict")
  mkdir -p "$scratch/$target" "$findings"
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$findings/" "${dict[@]}" "$scratch/$target" "tests/fuzz/corpus/$target" \
    >"$scratch/$target.log" 2>&1
}

echo "run-fuzz: ${#targets[@]} targets, ${seconds}s each, $jobs at a time"
failed=()
running=()
names=()
finish() {  # waits for the oldest running target and records its result
  local pid="${running[0]}" name="${names[0]}"
  running=("${running[@]:1}")
  names=("${names[@]:1}")
  if wait "$pid"; then
    echo "run-fuzz: $name: ok ($(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$scratch/$name.log" | grep -o '[0-9]*$') runs)"
  else
    failed+=("$name")
    echo "run-fuzz: $name: FAILED; the input is under $build/findings/$name/"
    tail -n 60 "$scratch/$name.log"
  fi
}
for target in "${targets[@]}"; do
  [ "${#running[@]}" -ge "$jobs" ] && finish
  run_one "$target" &
  running+=("$!")
  names+=("$target")
done
while [ "${#running[@]}" -gt 0 ]; do finish; done

if [ "${#failed[@]}" -gt 0 ]; then
  echo "run-fuzz: failed: ${failed[*]}"
  exit 1
fi
echo "run-fuzz: all ${#targets[@]} targets clean"
