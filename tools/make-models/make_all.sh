#!/usr/bin/env bash
# Rebuilds every model in assets/models/ from its family script in Blender, then the product icons
# in assets/sprites/ from those models, installing Blender and the numpy its glTF exporter needs
# when they are missing. Fails on the first script that fails.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

missing=()
for p in blender python3-numpy; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "make-models: installing ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

for family in island stations people animals boats props icons; do
  log="$(mktemp)"
  if ! blender --background --factory-startup --python-exit-code 1 --python "$here/$family.py" >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    echo "make-models: $family.py failed" >&2
    exit 1
  fi
  grep '^wrote ' "$log" || true
  rm -f "$log"
done
