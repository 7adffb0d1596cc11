#!/usr/bin/env bash
# Installs what is missing on Debian 12, builds, then runs the tests (test) or starts the program (run).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-test}

packages=(cmake g++ make pkg-config qt6-base-dev qt6-serialport-dev qt6-translations-l10n
          fonts-wqy-microhei libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
          clang libclang-rt-14-dev)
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
  (cd build && ctest --output-on-failure -j"$jobs")
  ;;
run)
  exec scripts/try-with-virtual-radio.sh
  ;;
*)
  echo "usage: scripts/setup.sh test|run" >&2; exit 2 ;;
esac
