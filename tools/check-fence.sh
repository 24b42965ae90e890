#!/usr/bin/env bash
# The engine's fence: only the engine talks to the libraries it hides. No C or C++ file outside
# engine/ includes SDL (SDL_image, SDL_mixer), OpenGL ES or EGL, Recast/Detour, SQLite,
# nlohmann-json, tinygltf or stb headers; the game, the `island` program and their tests reach
# them through the engine's own types (the engine's JSON document, its PNG reader, ...).
#
# The engine's own tests and benchmarks are the engine's: tests/engine/, tests/sdl/,
# bench/engine/ and bench/sdl/ may include them, to drive a library from below (an SQLite file
# system that fails on cue, SDL events pushed into the queue, GL state read back). Nothing in the
# tree is vendored today; a third_party/ folder would be left out too. tests/fixtures/ holds data,
# not code.
#
# check-fence.sh [ROOT]: checks the tree at ROOT (default: this repository) and names every
# include past the fence by file and line; exits 1 when there is one. check-fence.sh --self-test
# checks that a planted include is found and an allowed one is not.
set -euo pipefail

library='(SDL|GLES[0-9]*/|GL/|EGL/|KHR/|Recast|Detour|sqlite3|nlohmann/|tiny_gltf|tinygltf|stb[_/])'
inside=(engine tests/engine tests/sdl bench/engine bench/sdl tests/fixtures third_party build .git)

check() {
    local root=$1 prune=() hits
    for folder in "${inside[@]}"; do prune+=(-path "$root/$folder" -o); done
    hits=$(find "$root" \( "${prune[@]}" -false \) -prune -o -type f \
               \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.inl' \) \
               -print0 | sort -z |
           xargs -0 -r grep -nHE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]$library" || true)
    [[ -z $hits ]] && return 0
    while IFS= read -r hit; do
        echo "${hit#"$root"/} -- past the engine's fence; reach it through engine/"
    done <<<"$hits"
    return 1
}

self_test() {
    local tree said
    tree=$(mktemp -d)
    trap 'rm -rf "$tree"' RETURN
    mkdir -p "$tree/app" "$tree/engine/scene" "$tree/tests/engine"
    printf '#include <string>\n\n  #  include <nlohmann/json.hpp>\n' >"$tree/app/Report.cpp"
    printf '#include <sqlite3.h>\n' >"$tree/tests/engine/PrefsTest.cpp" "$tree/engine/scene/Json.cpp"
    printf '#include "engine/scene/JsonValue.h"\n' >"$tree/app/Fine.cpp"
    if said=$(check "$tree"); then
        echo "check-fence: self-test: the planted include was not found"
        return 1
    fi
    if [[ $said != "app/Report.cpp:3:"*"nlohmann/json.hpp>"*"past the engine's fence"* || $said == *$'\n'* ]]; then
        echo "check-fence: self-test: expected app/Report.cpp:3 alone, got:"$'\n'"$said"
        return 1
    fi
    echo "check-fence: self-test passed"
}

if [[ ${1:-} == --self-test ]]; then
    self_test
    exit
fi
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
if ! check "$root"; then
    echo "check-fence: the files above include a library the engine hides"
    exit 1
fi
echo "check-fence: nothing outside the engine includes its libraries"
