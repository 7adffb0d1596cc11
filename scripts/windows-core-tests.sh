#!/usr/bin/env bash
# Cross-builds zr_core and its core tests for 64-bit Windows with mingw-w64 and runs them under wine,
# headless. Needs g++-mingw-w64-x86-64-posix, googletest and wine (scripts/setup.sh installs them).
# Build tree: build-windows/ (the wine prefix lives inside it, made once).
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-windows
jobs=$(nproc)
start=$(date +%s)

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DZR_CORE_ONLY=ON \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
mapfile -t tests < "$out/core-tests.txt"
cmake --build "$out" -j"$jobs" --target zr_core "${tests[@]}" >"$out/build.log" 2>&1 || {
  tail -40 "$out/build.log" >&2; echo "windows core build failed (whole log: $out/build.log)" >&2; exit 1; }
built=$(date +%s)

# No display, no desktop integration, no Mono or Gecko download prompts, no debug chatter.
export WINEPREFIX="$PWD/$out/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1 || true
  wineserver --wait
fi
wineserver --persistent # one server for all the test programs, ended below
# The tests find their fixtures by absolute Linux path; wine reaches / as drive Z:, the current drive.
failed=0
for t in "${tests[@]}"; do
  exe=$(find "$out/tests" -name "$t.exe" -print -quit)
  # A test program that failed writes what failed; an empty log is wine not starting it (seen once on a
  # prefix just made), so such a program is started once more.
  wine "$exe" --gtest_brief=1 >"$out/$t.log" 2>&1 && ok=1 || ok=0
  if [ $ok = 0 ] && [ ! -s "$out/$t.log" ]; then
    wine "$exe" --gtest_brief=1 >"$out/$t.log" 2>&1 && ok=1
  fi
  if [ $ok = 0 ]; then
    echo "FAILED under wine: $t" >&2; tail -30 "$out/$t.log" >&2; failed=1
  else
    echo "windows: $t $(grep -ho '[0-9]* tests\? from [0-9]* test suites\? ran' "$out/$t.log" | head -1)"
  fi
done
wineserver --kill >/dev/null 2>&1 || true
echo "windows core: build $((built - start)) s, wine $(( $(date +%s) - built )) s"
exit $failed
