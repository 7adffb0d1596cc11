#!/usr/bin/env bash
# Shows the built-in start-up image of the programmer.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
build/src/cli/zrtool new "$tmp/start.Rox"
build/src/cli/zrtool show "$tmp/start.Rox"
