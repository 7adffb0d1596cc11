#!/usr/bin/env bash
# Installs what is missing on Debian 12, builds, then runs the tests (test), starts the program (run),
# builds the Debian package and checks it with lintian (package), or builds the Windows installer and
# zip (windows: Qt for Windows is built once from Debian's source package into a cache outside the clone).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-test}

packages=(cmake g++ make pkg-config qt6-base-dev qt6-serialport-dev qt6-translations-l10n
          fonts-wqy-microhei libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
          clang libclang-rt-14-dev time python3)
# The core cross-built for Windows and its tests run under wine (scripts/windows-core-tests.sh).
windows_core_packages=(g++-mingw-w64-x86-64-posix googletest wine wine64)
# The Windows programs: Qt base from Debian's source package (dpkg-dev unpacks it), NSIS, the icon.
windows_packages=(g++-mingw-w64-x86-64-posix wine wine64 nsis dpkg-dev ninja-build cmake perl python3
                  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n fonts-wqy-microhei librsvg2-bin)
# `run` installs only what builds and runs the programs; `test` and `package` add what renders the
# icons and checks the installed files and the package.
run_packages=(cmake g++ make pkg-config qt6-base-dev qt6-serialport-dev qt6-translations-l10n fonts-wqy-microhei)
install_check_packages=(librsvg2-bin desktop-file-utils appstream lintian dpkg-dev fakeroot man-db bash-completion)
case "$mode" in
run) packages=("${run_packages[@]}") ;;
package) packages=("${run_packages[@]}" "${install_check_packages[@]}") ;;
test) packages+=("${install_check_packages[@]}" "${windows_core_packages[@]}" "${windows_packages[@]}") ;;
windows) packages=("${windows_packages[@]}") ;;
*) echo "usage: scripts/setup.sh test|run|package|windows" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The service-flag counter file lives in one per-machine folder; the program writes the file but does
# not create the folder. Owned by the user who sets up, so that user's runs can keep the flags.
if [ "$(uname -s)" = Linux ] && [ ! -d /var/lib/zrprog ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo install -d -m 0755 -o "$(id -un)" /var/lib/zrprog
fi

# The folders of src/ include only folders below them (scripts/check-floors.py): a circle fails here.
if [ "$mode" = test ]; then
  echo "== folder floors"
  python3 scripts/check-floors.py
fi

if [ "$mode" = windows ]; then
  exec scripts/windows-build.sh
fi

jobs=$(nproc)
# Running and packaging need no GoogleTest, Qt Test or Google Benchmark.
build_options=(-DBUILD_TESTING=ON)
[ "$mode" = test ] || build_options=(-DBUILD_TESTING=OFF)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${build_options[@]}" >/dev/null
cmake --build build -j"$jobs"

case "$mode" in
test)
  export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
  echo "== tests"
  (cd build && ctest --output-on-failure -j"$jobs") | tee build/ctest.log
  echo "== core tests cross-built for Windows, run under wine"
  scripts/windows-core-tests.sh
  echo "== the Windows programs and installer under wine (builds Qt for Windows once, into ~/.cache/zrprog)"
  scripts/windows-tests.sh
  echo "== tests again under AddressSanitizer and UndefinedBehaviorSanitizer"
  cmake -S . -B build-asan -DZR_SANITIZE=ON -DZR_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build build-asan -j"$jobs"
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j"$jobs") | tee build-asan/ctest.log
  echo "== fuzzing"
  scripts/fuzz.sh
  passed=$(( $(grep -ho '^[0-9]*% tests passed, [0-9]* tests failed out of [0-9]*' build/ctest.log build-asan/ctest.log |
               awk '{print $NF - $4}' | paste -sd+) ))
  echo "all: $passed passed, 0 failed"
  ;;
run)
  exec scripts/try-with-virtual-radio.sh
  ;;
package)
  echo "== package"
  (cd build && cpack -G DEB)
  deb=$(ls -t build/zrprog_*.deb | head -n 1)
  echo "== lintian $deb"
  lintian --fail-on error --suppress-tags-from-file scripts/lintian-suppressed "$deb"
  echo "package: $deb   install it with:  sudo apt install ./$deb"
  ;;
esac
