#!/usr/bin/env bash
# What `make test` runs once the dev build is configured: builds the sanitizer build, runs every
# test with ctest, then fuzzes each fuzz target for SECONDS (default 60) whatever ctest found, so
# one run reports both; exits 1 when the build, a test or a fuzz target failed.
# It prints a line per stage; a stage's full output only when it fails (every stage's log stays
# under build/test-logs/). JOBS sets the build's parallelism (default: the number of cores).
set -uo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="${JOBS:-$(nproc)}"
logs="$root/build/test-logs"
mkdir -p "$logs"

say() { echo "test: $* ($((SECONDS / 60))m$((SECONDS % 60))s)"; }

say "building the sanitizer build, log in $logs/build.log"
if ! cmake --build --preset dev -j "$jobs" >"$logs/build.log" 2>&1; then
  grep -v -E '^\[[0-9]+/[0-9]+\] ' "$logs/build.log"
  say "the build FAILED; nothing was tested"
  exit 1
fi

say "running every test with ctest, log in $logs/ctest.log"
tests_ok=true
if ! ctest --preset dev >"$logs/ctest.log" 2>&1; then
  tests_ok=false
  # The failed tests with their output, and ctest's summary; the started and passed tests would
  # drown them.
  grep -v -E '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$' "$logs/ctest.log"
else
  sed -n '/tests passed/,$p' "$logs/ctest.log"
fi

say "fuzzing each target for ${seconds}s"
fuzz_ok=true
tools/run-fuzz.sh "$seconds" || fuzz_ok=false

failed=()
$tests_ok || failed+=("tests")
$fuzz_ok || failed+=("fuzzing")
if [ "${#failed[@]}" -gt 0 ]; then
  say "FAILED: ${failed[*]}"
  exit 1
fi
say "all passed"
