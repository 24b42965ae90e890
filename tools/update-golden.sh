#!/usr/bin/env bash
# Writes the golden simulator reports under tests/fixtures/sim/ again: one per line of its
# runs.txt, each played twice by the dev build's island (the build the tests replay them with)
# and kept only when both plays agree but for their "machine" object. A report that moved only in
# its "machine" object is left as it is, so the diff shows what the game did differently.
#
# Run it only when a change is meant to move the game's results (new prices, a mended rule, a new
# kind of event in the report), read the diff, and say in the commit that moves the reports why
# they moved. `tools/update-golden.sh NAME...` writes only the runs named.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset dev >/dev/null
cmake --build --preset dev -j "${JOBS:-3}" --target island
island=build/dev/app/island
folder=tests/fixtures/sim
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

wanted() {
    [[ $# -eq 1 ]] && return 0
    local name=$1 each
    shift
    for each in "$@"; do [[ $each == "$name" ]] && return 0; done
    return 1
}

while read -r name arguments; do
    [[ -z $name || $name == \#* ]] && continue
    wanted "$name" "$@" || continue
    echo "update-golden: $name: island sim $arguments --json"
    for play in 1 2; do
        # shellcheck disable=SC2086  # the arguments are separate words
        "$island" sim $arguments --json >"$work/$play.json" </dev/null
    done
    moved=$(python3 - "$work/1.json" "$work/2.json" "$folder/$name.json" "$name" <<'PY'
import json, os, sys
first, second = (json.load(open(path)) for path in sys.argv[1:3])
for report in (first, second):
    report.pop("machine")
if first != second:
    sys.exit("update-golden: %s plays differently twice over; it cannot be a golden run" % sys.argv[4])
kept = json.load(open(sys.argv[3])) if os.path.exists(sys.argv[3]) else None
if kept is not None:
    kept.pop("machine", None)
print("moved" if kept != first else "same")
PY
    )
    if [[ $moved == moved ]]; then
        mv "$work/1.json" "$folder/$name.json"
    else
        echo "update-golden: $name plays as its report says"
    fi
done <"$folder/runs.txt"
git status --short -- "$folder"
