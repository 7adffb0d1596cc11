#!/usr/bin/env bash
# Starts the programmer, zrprog, ready to be tried. Extra arguments are passed on to zrprog.
set -euo pipefail
cd "$(dirname "$0")/.."

args=()

# --- virtual radio -------------------------------------------------------------------------------
# Start zrsim here on a pseudo-terminal and pass its device to the programmer:
#   args+=(--port "$pty")
# -------------------------------------------------------------------------------------------------

# Without a display (a server, a container) the window still opens on a virtual one.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a build/src/app/zrprog "${args[@]}" "$@"
fi
exec build/src/app/zrprog "${args[@]}" "$@"
