#!/usr/bin/env bash
# What `make lint` runs once the dev build is configured: clang-format in check mode over our own
# .h/.cpp files, then clang-tidy (.clang-tidy) over every .cpp the dev build compiles, headers
# through its header filter. Prints each finding as file:line and exits 1 when either found one;
# both always run, so one pass reports everything. JOBS sets clang-tidy's parallelism (default: the
# number of cores); full logs stay under build/lint-logs/.
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="${JOBS:-$(nproc)}"
logs="$root/build/lint-logs"
compile_commands="$root/build/dev/compile_commands.json"
# The versions are pinned: another clang-format lays the same code out differently.
format=clang-format-14
tidy=clang-tidy-14

say() { echo "lint: $* ($((SECONDS / 60))m$((SECONDS % 60))s)"; }

command -v "$format" >/dev/null && command -v "$tidy" >/dev/null || tools/install-deps.sh || exit 1
if [ ! -f "$compile_commands" ]; then
  echo "lint: $compile_commands is missing; configure the dev build first (cmake --preset dev)"
  exit 1
fi
mkdir -p "$logs"

say "checking the layout with $format, log in $logs/format.log"
format_ok=true
# One line per file, its first misplaced line: a whole tree out of shape would otherwise print
# tens of thousands. Each file's own check prints its line in one write, so parallel checks do not
# mix their lines.
git ls-files -z '*.h' '*.cpp' |
  xargs -0 -P "$jobs" -n 1 sh -c 'out=$("$0" --dry-run -Werror "$1" 2>&1) || printf "%s\n" "$out" | grep -m 1 ": error:"' \
    "$format" >"$logs/format.log"
if [ -s "$logs/format.log" ]; then
  format_ok=false
  sort "$logs/format.log"
  echo "lint: $(wc -l <"$logs/format.log") files need tools/format.sh"
fi

# The sources the dev build compiles (the fuzz targets build only in the fuzz preset).
mapfile -t sources < <(python3 - "$compile_commands" <<'EOF'
import json, os, subprocess, sys
compiled = {os.path.realpath(entry["file"]) for entry in json.load(open(sys.argv[1]))}
tracked = subprocess.run(["git", "ls-files", "*.cpp"], capture_output=True, text=True, check=True)
print("\n".join(f for f in tracked.stdout.split() if os.path.realpath(f) in compiled))
EOF
)

say "checking ${#sources[@]} sources with $tidy on $jobs jobs, log in $logs/tidy.log"
tidy_ok=true
# gcc's own warning flags in the compile commands mean nothing to clang. Each source's report goes
# to a file of its own, so parallel runs do not mix their lines; tidy.log joins them.
rm -rf "$logs/tidy" && mkdir -p "$logs/tidy"
printf '%s\n' "${sources[@]}" |
  xargs -P "$jobs" -I{} sh -c \
    '"$0" -p "$1" --quiet --extra-arg=-Wno-unknown-warning-option "$2" >"$3/$(echo "$2" | tr / _).log" 2>&1 ||
       echo "lint-failed: $2"' "$tidy" "$root/build/dev" {} "$logs/tidy" >"$logs/tidy-failed.log"
cat "$logs/tidy-failed.log" "$logs/tidy"/*.log >"$logs/tidy.log"
if grep -q '^lint-failed: ' "$logs/tidy.log"; then
  tidy_ok=false
  # A header's finding shows once per source that includes it: each is printed once.
  grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$logs/tidy.log" | sed "s|^$root/||" | sort -u |
    sort -t: -k1,1 -k2,2n -k3,3n
  grep -q -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$logs/tidy.log" ||
    grep '^lint-failed: ' "$logs/tidy.log"  # clang-tidy itself failed: name the sources
fi

failed=()
$format_ok || failed+=("clang-format")
$tidy_ok || failed+=("clang-tidy")
if [ "${#failed[@]}" -gt 0 ]; then
  say "FAILED: ${failed[*]}"
  exit 1
fi
say "all clean"
