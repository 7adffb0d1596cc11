#!/usr/bin/env bash
# Installs the build into a staging folder and checks every file a user's system gets: each is there,
# nothing else is, and each passes its own checker (desktop entry, AppStream, manual pages, icons).
set -euo pipefail
build=$1
stage=$(mktemp -d "${TMPDIR:-/tmp}/zrprog-stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null

expected=(
  usr/bin/zrprog usr/bin/zrtool usr/bin/zrsim
  usr/share/applications/zrprog.desktop
  usr/share/metainfo/invalid.zrprog.zrprog.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/zrprog.svg
  usr/share/man/man1/zrprog.1.gz usr/share/man/man1/zrtool.1.gz usr/share/man/man1/zrsim.1.gz
  usr/share/bash-completion/completions/zrtool
  usr/lib/udev/rules.d/70-zrprog.rules
  usr/lib/tmpfiles.d/zrprog.conf
  usr/share/doc/zrprog/copyright usr/share/doc/zrprog/changelog.gz
)
sizes=(16 22 24 32 48 64 128 256)
for s in "${sizes[@]}"; do expected+=("usr/share/icons/hicolor/${s}x${s}/apps/zrprog.png"); done

for f in "${expected[@]}"; do [ -s "$stage/$f" ] || fail "$f is not installed"; done
extra=$(cd "$stage" && find . -type f -o -type l | sed 's|^\./||' | sort |
        comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
[ -z "$extra" ] || fail "installed but not expected: $extra"

for p in zrprog zrtool zrsim; do
  [ -x "$stage/usr/bin/$p" ] || fail "$p is not executable"
  [ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$stage/usr/bin/$p" --version)" = "$p $(cat "$build/zr_version")" ] ||
    fail "$p --version"
done

# Each PNG is the size its folder says (width and height from the IHDR chunk).
for s in "${sizes[@]}"; do
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$stage/usr/share/icons/hicolor/${s}x${s}/apps/zrprog.png")
  [ "$w $h" = "$s $s" ] || fail "the ${s}x${s} icon is ${w}x${h}"
done

desktop-file-validate "$stage/usr/share/applications/zrprog.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$stage/usr/share/metainfo/invalid.zrprog.zrprog.metainfo.xml" ||
  fail "appstreamcli validate"

# Manual pages render without a warning from groff (what lintian checks too).
for m in zrprog zrtool zrsim; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
             "$stage/usr/share/man/man1/$m.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page $m.1: $warnings"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$stage/usr/share/man/man1/$m.1.gz" 2>/dev/null | grep -q "EXIT STATUS" ||
    fail "man page $m.1 has no EXIT STATUS"
done

bash -n "$stage/usr/share/bash-completion/completions/zrtool" || fail "bash completion does not parse"
# Completes commands, then each command's own options.
completion=$(bash -c 'source /usr/share/bash-completion/bash_completion && source "$1" &&
  complete_line() { COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
                   COMPREPLY=(); _zrtool; echo "${COMPREPLY[*]}"; } &&
  complete_line zrtool re && complete_line zrtool read --no && complete_line zrtool show --j' _ \
  "$stage/usr/share/bash-completion/completions/zrtool")
[ "$completion" = $'read restore\n--no-backup\n--json' ] || fail "bash completion gives: $completion"
# export-csv's OUT is a channel list: an image is never offered there, and IN is one.
files=$(mktemp -d "$stage/files.XXXXXX")
touch "$files/x.Rox" "$files/c.csv"
completion=$(cd "$files" && bash -c 'source /usr/share/bash-completion/bash_completion && source "$1" &&
  complete_line() { COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
                   COMPREPLY=(); _zrtool; echo "${COMPREPLY[*]}"; } &&
  complete_line zrtool export-csv "" && complete_line zrtool export-csv x.Rox ""' _ \
  "$stage/usr/share/bash-completion/completions/zrtool")
[ "$completion" = $'x.Rox\nc.csv' ] || fail "bash completion of export-csv gives: $completion"
rules="$stage/usr/lib/udev/rules.d/70-zrprog.rules"
for id in 0403 10c4 1a86 067b; do grep -q "idVendor}==\"$id\"" "$rules" || fail "udev rule lacks vendor $id"; done
grep -q 'GROUP="dialout"' "$rules" && grep -q 'ID_MM_DEVICE_IGNORE}="1"' "$rules" || fail "udev rule"
grep -qx 'd /var/lib/zrprog 2775 root dialout -' "$stage/usr/lib/tmpfiles.d/zrprog.conf" || fail "tmpfiles entry"

# A source build installs under /usr/local, where udev reads no rules: its rule goes where udev does.
local_stage="$stage/local"
DESTDIR="$local_stage" cmake --install "$build" --prefix /usr/local >/dev/null
cmp -s "$local_stage/etc/udev/rules.d/70-zrprog.rules" "$rules" || fail "a /usr/local install puts no rule in /etc/udev/rules.d"
[ ! -e "$local_stage/usr/local/lib/udev" ] || fail "a /usr/local install puts the udev rule where udev never reads it"

echo "staging install: ${#expected[@]} files, all checked"
