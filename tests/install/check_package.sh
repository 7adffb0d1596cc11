#!/usr/bin/env bash
# Builds the Debian package from the build folder and inspects it: its files, its dependencies on the
# real Debian runtime packages, and lintian without an error.
set -euo pipefail
build=$1
source=$2
out=$(mktemp -d "${TMPDIR:-/tmp}/zrprog-deb.XXXXXX")
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >/dev/null
deb=$(ls "$out"/zrprog_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for need in libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 qt6-qpa-plugins fonts-wqy-microhei \
            qt6-translations-l10n libc6; do
  [[ ",$depends" == *", $need"* || "$depends" == "$need"* ]] || fail "Depends lacks $need: $depends"
done
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/zrprog ./usr/bin/zrtool ./usr/share/applications/zrprog.desktop ./usr/share/man/man1/zrtool.1.gz \
         ./usr/lib/udev/rules.d/70-zrprog.rules ./usr/lib/tmpfiles.d/zrprog.conf \
         ./usr/share/icons/hicolor/48x48/apps/zrprog.png ./usr/share/doc/zrprog/copyright; do
  grep -qx "$f" <<<"$files" || fail "$f is not in the package"
done
lintian --fail-on error --suppress-tags-from-file "$source/scripts/lintian-suppressed" "$deb"
echo "package $(basename "$deb"): $(stat -c %s "$deb") bytes, Depends: $depends"
