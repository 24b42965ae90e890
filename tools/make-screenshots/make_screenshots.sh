#!/usr/bin/env bash
# Renders the moments a reader of the README, or someone judging a change to the look, should see:
# a fresh GameScene, GameScene after 15 minutes of the greedy bot, MarketScene with everything
# bought, and one moment of each advert demo. Portrait phone frames, offscreen, into
# docs/screenshots/. Fixed seeds, so a run repeats; every run plays on a scratch save, so the
# player's progress is never read or written.
#
#   ISLAND=build/release/app/island tools/make-screenshots/make_screenshots.sh   (or: make screenshots)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
island=${ISLAND:-$root/build/release/app/island}
out=$root/docs/screenshots
size=1080x1920
seed=7
# Game frames per captured frame are 1/fps s: short enough that walking and animation look as in
# play, long enough that a moment 30 s in is not hundreds of PNGs written only to be thrown away.
fps=10
# Each capture already keeps several cores busy in the software rasteriser.
parallel=${SHOT_JOBS:-3}

[[ -x $island ]] || { echo "make_screenshots: no game at $island (build it: make screenshots)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every run below names its own save folder; the default one is pointed into the scratch folder too,
# so nothing can fall back on the player's.
export XDG_DATA_HOME=$work/xdg
export SDL_VIDEODRIVER=offscreen
mkdir -p "$work/shots"

# shot NAME SECONDS ARGS...: plays ARGS for SECONDS of game time and keeps the last frame as NAME.png.
shot() {
    local name=$1 seconds=$2
    shift 2
    local frames=$work/frames-$name
    local last
    last=$(printf 'frame_%05d.png' "$(awk -v s="$seconds" -v f="$fps" 'BEGIN { printf "%d", s * f + 0.5 }')")
    if "$island" record --size "$size" --fps "$fps" --seed "$seed" --seconds "$seconds" --out "$frames" "$@" \
        >"$work/$name.log" 2>&1 && [[ -f $frames/$last ]]; then
        mv "$frames/$last" "$work/shots/$name.png"
        echo "  $name.png ($seconds s)"
    else
        echo "make_screenshots: $name failed:" >&2
        cat "$work/$name.log" >&2
        touch "$work/failed"
    fi
    rm -rf "$frames"
}

# The saves the level shots start from.
"$island" sim --scene GameScene --minutes 15 --policy greedy --seed "$seed" --save-dir "$work/greedy15" >"$work/sim.log" 2>&1 ||
    { cat "$work/sim.log" >&2; exit 1; }
"$island" save import "$here/MarketBoughtOut.json" --save-dir "$work/bought" >/dev/null

demos=$root/assets/demo-scripts
# name, seconds, then what to play. A level scene reloaded from a save starts with its queues empty:
# the seconds give customers time to walk in and workers time to carry.
moments=(
    "GameScene-fresh 4 --scene GameScene --save-dir $work/fresh"
    "GameScene-15min 20 --scene GameScene --save-dir $work/greedy15"
    "MarketScene-bought 45 --scene MarketScene --save-dir $work/bought"
    "DemoCoins 8 --scene DemoCoins --script $demos/DemoCoins.txt"
    "DemoExpansion 20 --scene DemoExpansion --script $demos/DemoExpansion.txt"
    "DemoQueue 12 --scene DemoQueue --script $demos/DemoQueue.txt"
    "DemoUnlock 17 --scene DemoUnlock --script $demos/DemoUnlock.txt"
    "DemoUpgrade 12.5 --scene DemoUpgrade --script $demos/DemoUpgrade.txt"
)

echo "make_screenshots: rendering ${#moments[@]} moments at $size"
running=0
for moment in "${moments[@]}"; do
    # shellcheck disable=SC2086  # each moment is a word list of plain paths and names
    shot $moment &
    running=$((running + 1))
    if ((running >= parallel)); then
        wait -n || true
        running=$((running - 1))
    fi
done
wait

[[ ! -e $work/failed ]] || exit 1
# Only a complete set replaces the committed one.
mkdir -p "$out"
rm -f "$out"/*.png
mv "$work"/shots/*.png "$out"/
echo "make_screenshots: wrote $out"
