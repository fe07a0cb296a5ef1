#!/usr/bin/env bash
# Sets up, builds and starts the laboratory application on its embedded
# hospital database.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup-debian.sh"
"$root/scripts/build.sh"
build=${LAB_BUILD_DIR:-$root/build}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
This machine has no display, so the application's windows cannot be shown.
Start it on a virtual display instead:

    xvfb-run -a -s "-screen 0 1600x1000x24" ./run.sh

(and look at it with a VNC viewer or screenshots), or run ./run.sh from a
desktop session.
MSG
  exit 1
fi
exec "$build/bin/laboratory" "$@"
