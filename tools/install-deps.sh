#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing need, and only those missing.
# Runs as plain apt-get when root, through sudo otherwise; prints what it installs.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsqlite3-dev nlohmann-json3-dev libfmt-dev libglm-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librecast-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core fonts-quicksand
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libtinygltf-dev libstb-dev
  xvfb xauth xdotool
  ffmpeg
  python3-matplotlib
  clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
# apt and dpkg say a line or more per package: kept in a log, shown only when installing fails.
log="$(mktemp "${TMPDIR:-/tmp}/install-deps.XXXXXX")"
if ! { "${sudo[@]}" apt-get update -qq && "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log"
  rm -f "$log"
  echo "install-deps: installing FAILED"
  exit 1
fi
rm -f "$log"
