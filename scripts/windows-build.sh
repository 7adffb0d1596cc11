#!/usr/bin/env bash
# Builds zrprog.exe and zrtool.exe for 64-bit Windows against the Qt of scripts/windows-qt.sh (made
# first when it is not in the cache yet) and writes build-win64/zrprog-<version>-win64-setup.exe and
# build-win64/zrprog-<version>-win64.zip. Needs what scripts/setup.sh windows installs.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-win64
start=$(date +%s)
qt=$(scripts/windows-qt.sh | tail -n 1)
qt_ready=$(date +%s)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
mkdir -p "$out"
cmake -S . -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
      -DZR_MINGW_SHARED_RUNTIME=ON -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_FIND_ROOT_PATH="$qt;/usr/x86_64-w64-mingw32" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZR_BUILD_BENCH=OFF "${launcher[@]}" >"$out/configure.log" 2>&1 ||
  { tail -n 30 "$out/configure.log" >&2; echo "windows configure failed (log: $out/configure.log)" >&2; exit 1; }
cmake --build "$out" -j"$(nproc)" >"$out/build.log" 2>&1 ||
  { grep -m 20 -B2 -A6 'error' "$out/build.log" >&2; echo "windows build failed (log: $out/build.log)" >&2; exit 1; }
built=$(date +%s)
version=$(sed -n 's/^project(zrprog VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
rm -f "$out"/zrprog-*-win64*.exe "$out"/zrprog-*-win64*.zip
(cd "$out" && cpack -G ZIP >cpack-zip.log 2>&1 && cpack -G NSIS >cpack-nsis.log 2>&1) ||
  { tail -n 30 "$out"/cpack-*.log >&2; echo "windows packaging failed" >&2; exit 1; }
ls "$out/zrprog-$version-win64-setup.exe" "$out/zrprog-$version-win64.zip" >/dev/null
echo "windows: Qt $((qt_ready - start)) s, programs $((built - qt_ready)) s, packages $(( $(date +%s) - built )) s"
echo "installer: $out/zrprog-$version-win64-setup.exe ($(du -h "$out/zrprog-$version-win64-setup.exe" | cut -f1))"
echo "zip:       $out/zrprog-$version-win64.zip ($(du -h "$out/zrprog-$version-win64.zip" | cut -f1))"
