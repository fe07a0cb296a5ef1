#!/usr/bin/env bash
# Configures and builds into build/ (or $LAB_BUILD_DIR). Under CI (CI set)
# compiler warnings are errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LAB_BUILD_DIR:-$root/build}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
options=()
[ -n "${CI:-}" ] && options+=(-DLAB_WARNINGS_AS_ERRORS=ON)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
elif [ ${#options[@]} -gt 0 ]; then
  cmake -S "$root" -B "$build" "${options[@]}"
fi
cmake --build "$build" --parallel "${LAB_BUILD_JOBS:-$(nproc)}"
