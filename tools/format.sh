#!/usr/bin/env bash
# Lays out our own .h/.cpp files in place by .clang-format, with the clang-format `make lint` checks
# against; only files git tracks, so build trees and anything not ours stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
command -v "$format" >/dev/null || tools/install-deps.sh
git ls-files -z '*.h' '*.cpp' | xargs -0 -P "${JOBS:-$(nproc)}" -n 40 "$format" -i
