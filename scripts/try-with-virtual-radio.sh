#!/usr/bin/env bash
# Starts the programmer, zrprog, with a virtual radio (zrsim) on a pseudo-terminal attached and selected,
# so Read and Write work at once without a radio. The virtual radio stops when zrprog ends.
# Extra arguments are passed on to zrprog. ZRSIM_ARGS adds options to zrsim (for example
# ZRSIM_ARGS="--image my.Rox --save my.Rox" keeps the virtual radio's memory in a file).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ZR_BUILD_DIR:-build}
zrprog="$build/src/app/zrprog"
zrsim="$build/src/sim/zrsim"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "try-with-virtual-radio: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "  zrprog is a desktop program: run this from a desktop session, or on a server under a" >&2
  echo "  virtual display:  xvfb-run -a $0" >&2
  exit 1
fi
for program in "$zrprog" "$zrsim"; do
  if [ ! -x "$program" ]; then
    echo "try-with-virtual-radio: $program is not built; run scripts/setup.sh run" >&2
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zrprog-try.XXXXXX")
sim_pid=""
app_pid=""
stop_all() {
  for pid in "$app_pid" "$sim_pid"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill -TERM "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# zrsim prints its device path on its first line of output, then serves the line until stopped.
# shellcheck disable=SC2086
"$zrsim" ${ZRSIM_ARGS:-} >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
pty=""
for _ in $(seq 50); do
  pty=$(head -n 1 "$work/sim.out" 2>/dev/null || true)
  [ -n "$pty" ] && break
  if ! kill -0 "$sim_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ -z "$pty" ]; then
  echo "try-with-virtual-radio: the virtual radio did not start:" >&2
  cat "$work/sim.err" >&2
  exit 1
fi
echo "Virtual radio on $pty (selected in the port list). Read and Write talk to it."

# Waited for in the background, so Ctrl-C or a TERM to this script stops both programs at once.
"$zrprog" --port "$pty" "$@" &
app_pid=$!
status=0
wait "$app_pid" || status=$?
app_pid=""
exit "$status"
