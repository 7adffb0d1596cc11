#!/usr/bin/env bash
# Builds Qt base for 64-bit Windows with mingw-w64 from Debian's own source package, once, into a cache
# outside the clone keyed by the Qt version and the build flags; a second run finds it and does nothing.
# Prints the Qt prefix on its last line of stdout. Called by scripts/setup.sh windows (which installs the
# packages this needs); run it alone to make the cache ahead of time.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

# The Qt of the host's tools: moc, rcc and uic of the host build for the Windows one (-qt-host-path).
qt_source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
qt_version=${qt_source_version%%+*}
qt_version=${qt_version%%-*}

flags=(-release -shared -xplatform win32-g++ -qt-host-path /usr -nomake examples -nomake tests
       -no-opengl -no-dbus -no-icu -no-freetype -no-feature-sql -no-feature-network -no-feature-testlib
       -no-feature-concurrent -no-feature-xml -no-feature-vulkan -no-feature-tabletevent
       -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz)
# Debian's source lacks the wintab headers (hence no tablet events); leave direct2d on, PrintSupport
# does not link without it. The MinGW runtime is shared: the programs carry its DLLs next to Qt's.
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
compiler_version=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
key=$(printf '%s\n' "$qt_source_version" "$compiler_version" "${flags[*]}" | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/zrprog
prefix=$cache/qt-$qt_version-win64-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
mkdir -p "$cache"
exec 9>"$cache/qt-build.lock"
flock 9 # two clones building at once wait for one build
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
src_root=$cache/qt-source-$qt_source_version
if [ ! -d "$src_root" ] || ! ls -d "$src_root"/qt6-base-*/ >/dev/null 2>&1; then
  # Debian's source package through apt's own mechanism: a source entry made from the machine's own
  # binary entries (same mirror, suites, components and key), in a file of ours.
  if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
    list=/etc/apt/sources.list.d/zrprog-deb-src.sources
    echo "Adding Debian source entries to $list (from the machine's apt configuration)" >&2
    tmp=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && [ "$f" != "$list" ] || continue
      # Keep only stanzas whose archive carries Debian's suites, turned into deb-src.
      awk -v RS= -v ORS='\n\n' '/(^|\n)Types:.*deb/ && /(^|\n)Suites:/ && /(^|\n)URIs:/ &&
           /Signed-By:.*debian-archive-keyring/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
    done
    if [ ! -s "$tmp" ] && [ -f /etc/apt/sources.list ]; then
      list=/etc/apt/sources.list.d/zrprog-deb-src.list
      grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$tmp"
    fi
    [ -s "$tmp" ] || { echo "no Debian entry in the apt configuration to derive a source entry from" >&2; exit 1; }
    $sudo install -m 0644 "$tmp" "$list"
    rm -f "$tmp"
    $sudo apt-get update -q >&2
  fi
  rm -rf "$src_root"; mkdir -p "$src_root"
  (cd "$src_root" && apt-get source -q "qt6-base=$qt_source_version" >&2)
fi
src=$(ls -d "$src_root"/qt6-base-*/ | head -n 1)

# An interrupted build (a stopped session) goes on where it stopped; a configure that did not finish
# starts again.
build=$cache/qt-build-$key
rm -rf "$prefix"
[ -f "$build/build.ninja" ] || { rm -rf "$build"; mkdir -p "$build"; }
start=$(date +%s)
echo "Building Qt $qt_version for Windows into $prefix (about 17 minutes on 2 idle cores; log: $build/build.log)" >&2
(
  cd "$build"
  [ -f build.ninja ] || "$src/configure" -prefix "$prefix" "${flags[@]}" -- -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZR_MINGW_SHARED_RUNTIME=ON \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  cmake --build . --parallel "$(nproc)"
  cmake --install .
) >>"$build/build.log" 2>&1 || { tail -40 "$build/build.log" >&2; echo "Qt build failed (log: $build/build.log)" >&2; exit 1; }
echo "$(( $(date +%s) - start ))" >"$prefix/.build-seconds"
touch "$prefix/.complete"
rm -rf "$build"
echo "Qt built in $(( $(date +%s) - start )) s; $(du -sh "$prefix" | cut -f1) in $prefix" >&2
echo "$prefix"
