#!/usr/bin/env bash
# Installs what is missing on Debian 12, builds, then runs the tests (test) or starts the program (run).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-test}

packages=(cmake g++ make pkg-config qt6-base-dev qt6-serialport-dev qt6-translations-l10n
          fonts-wqy-microhei libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
          clang libclang-rt-14-dev time)
# The core cross-built for Windows and its tests run under wine (scripts/windows-core-tests.sh).
packages+=(g++-mingw-w64-x86-64-posix googletest wine wine64)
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

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"

case "$mode" in
test)
  export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
  echo "== tests"
  (cd build && ctest --output-on-failure -j"$jobs") | tee build/ctest.log
  echo "== core tests cross-built for Windows, run under wine"
  scripts/windows-core-tests.sh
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
*)
  echo "usage: scripts/setup.sh test|run" >&2; exit 2 ;;
esac
