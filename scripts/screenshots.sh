#!/usr/bin/env bash
# Makes the guide's pictures (docs/img/*.png) from the real window against the virtual radio, under a
# virtual display: run it again whenever the window changes.
# usage: scripts/screenshots.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
cmake --build "$build" -j2 --target guide_screenshots
mkdir -p docs/img
rm -f docs/img/*.png
# A fixed size and font setting, so the pictures do not depend on the machine they are made on.
ZR_GUIDE_IMAGES="$PWD/docs/img" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 LANG=C.UTF-8 \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/guide/guide_screenshots" --gtest_filter='Languages/Guide.*'
ls -l docs/img
du -ch docs/img/*.png | tail -1
