#!/usr/bin/env bash
# The Windows programs under wine, against the Linux virtual radio: builds them and the installer
# (scripts/windows-build.sh, which makes the Qt cache first on a fresh machine), then
#   - zrtool.exe read, write, restore, a stopped write and a damaged image through COM5 (the virtual
#     radio's pseudo-terminal mapped as $WINEPREFIX/dosdevices/com5), each byte for byte against the Linux
#     zrtool on the same input; and a data file with CR, LF and 0x1A bytes read back unchanged;
#   - new, convert, export-csv and read (with its backup) into a Chinese folder under Chinese names;
#   - zrprog.exe started under Xvfb: its platform plugin, style and Qt's Chinese texts load (wine's trace);
#   - the installer run silently, the installed zrtool.exe --version, the Start-menu entry, the
#     uninstaller run silently, leaving nothing.
# Needs the Linux build in build/ (zrtool, zrsim) and what scripts/setup.sh test and windows install.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=build-win64
start=$(date +%s)
scripts/windows-build.sh
built=$(date +%s)
version=$(sed -n 's/^project(zrprog VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stage=$out/stage
rm -rf "$stage"
cmake --install "$out" --prefix "$stage" >/dev/null

zrtool=$root/build/src/cli/zrtool
zrsim=$root/build/src/sim/zrsim
work=$(mktemp -d)
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  wineserver --kill >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

export WINEPREFIX="$root/$out/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1 || true
  wineserver --wait
fi
export ZRPROG_BACKUP_DIR="$work/backups" ZRPROG_COUNTER_FILE="$work/counter.dat"
failed=0
fail() { echo "FAILED (windows): $*" >&2; failed=1; }

# A virtual radio on a pty, seen by wine as COM5. Wine reads its port links when its server starts.
start_radio() { # FILE-TO-SAVE [zrsim options...]
  local save=$1; shift
  wineserver --kill >/dev/null 2>&1 || true
  wineserver --wait 2>/dev/null || true
  "$zrsim" --save "$save" "$@" >"$work/sim.out" 2>"$work/sim.err" &
  sim_pid=$!
  for _ in $(seq 100); do [ -s "$work/sim.out" ] && break; sleep 0.1; done
  pty=$(head -n 1 "$work/sim.out")
  [ -e "$pty" ] || { fail "zrsim gave no device"; return 1; }
  ln -sfn "$pty" "$WINEPREFIX/dosdevices/com5"
  # A server of our own, so that what it says when it ends does not land in a program's stderr.
  wineserver --persistent >/dev/null 2>&1
}
stop_radio() {
  kill "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" 2>/dev/null || true
  sim_pid=""
}
# The same command under Linux (on the pty) and under wine (on COM5): exit status, stdout with CR LF
# made LF, stderr likewise with the port's name made one, and the files each made, must be the same.
both() { # NAME ZRSIM-OPTIONS -- ZRTOOL-ARGS (the word PORT stands for the port, OUT for an output file)
  local name=$1; shift
  local sim_options=()
  while [ "$1" != -- ]; do sim_options+=("$1"); shift; done
  shift
  for side in linux windows; do
    mkdir -p "$work/$name-$side"
    start_radio "$work/$name-$side/radio.Pex" "${sim_options[@]}" || return
    local args=() port
    if [ $side = linux ]; then port=$pty; else port=COM5; fi
    for a in "$@"; do
      a=${a//PORT/$port}
      args+=("${a//OUT/$work/$name-$side/out}")
    done
    set +e
    if [ $side = linux ]; then
      "$zrtool" "${args[@]}" >"$work/$name-$side/stdout" 2>"$work/$name-$side/stderr"
    else
      wine "$root/$stage/zrtool.exe" "${args[@]}" >"$work/$name-$side/stdout" 2>"$work/$name-$side/stderr"
    fi
    echo $? >"$work/$name-$side/status"
    set -e
    stop_radio
    sed -i -e 's/\r$//' -e "s#$port#PORT#g" \
        "$work/$name-$side/stdout" "$work/$name-$side/stderr"
    sed -i -e "s#$work/$name-$side#DIR#g" "$work/$name-$side/stdout" "$work/$name-$side/stderr"
  done
  local diffs
  if diffs=$(diff -r "$work/$name-linux" "$work/$name-windows"); then
    echo "windows: zrtool $name as on Linux (exit $(cat "$work/$name-linux/status"))"
  else
    fail "zrtool $name differs from Linux:"; head -n 20 <<<"$diffs" >&2
  fi
}

image=$root/tests/fixtures/three_channels.Pex
damaged=$work/damaged.Pex
head -c 300 "$image" >"$damaged"
printf 'x' | dd of="$damaged" bs=1 seek=40 conv=notrunc 2>/dev/null
both read --image "$image" -- read --port PORT --no-backup OUT.Pex
both write -- write --port PORT "$image"
mkdir -p "$work/restore-from"
cp "$image" "$work/restore-from/backup.Pex"
"$zrtool" convert "$image" "$work/restore-from/backup.Rox" >/dev/null
both restore -- restore --port PORT "$work/restore-from/backup.Rox"
both stopped-write --hang-up-after 10 -- write --port PORT --retries 0 "$image"
both damaged-image -- write --port PORT "$damaged"

# Data files byte for byte: a Pex holding CR LF and 0x1A (text mode would turn them into LF and an end).
binary=$work/binary.Pex
cp "$image" "$binary"
printf '\r\n\x1a\r' | dd of="$binary" bs=1 seek=500 conv=notrunc 2>/dev/null
"$zrtool" convert "$binary" "$work/binary-linux.Rox" >/dev/null 2>&1 || true
wine "$root/$stage/zrtool.exe" convert "$binary" "$work/binary-windows.Rox" >/dev/null 2>&1 || true
wine "$root/$stage/zrtool.exe" convert "$work/binary-windows.Rox" "$work/binary-back.Pex" >/dev/null 2>&1 || true
if cmp -s "$work/binary-linux.Rox" "$work/binary-windows.Rox" && cmp -s "$binary" "$work/binary-back.Pex"; then
  echo "windows: a data file with CR, LF and 0x1A bytes read and written byte for byte"
else
  fail "zrtool.exe convert changed a data file holding CR, LF and 0x1A"
fi
# Chinese folder and file names for every command that writes (new, convert, export-csv, read, and
# read's backup): the ANSI code page cannot hold them, so each must reach the disk in UTF-16. Each file
# must be there under its very name and equal to what the Linux zrtool writes.
cn="$work/测试 目录"
mkdir -p "$cn"
cn_check() { # WHAT STATUS WINDOWS-FILE LINUX-FILE
  if [ "$2" = 0 ] && [ -f "$3" ] && cmp -s "$3" "$4"; then
    echo "windows: zrtool.exe $1 wrote ${3#"$work/"}"
  else
    fail "zrtool.exe $1 (exit $2) did not write ${3#"$work/"} as Linux does"
  fi
}
export LC_ALL=C.UTF-8 # the names reach wine's command line as UTF-8
"$zrtool" new "$work/new-linux.Rox" >/dev/null
status=0; wine "$root/$stage/zrtool.exe" new "$cn/电台 一号.Rox" >"$work/cn-new.out" 2>&1 || status=$?
cn_check new $status "$cn/电台 一号.Rox" "$work/new-linux.Rox"
# What it says names the file as it is, in UTF-8 as on Linux, not as the ANSI code page's "?? ??".
if grep -qF "电台 一号.Rox written" "$work/cn-new.out"; then
  echo "windows: zrtool.exe new named the Chinese file in its message"
else
  fail "zrtool.exe new said: $(tr -d '\r' <"$work/cn-new.out")"
fi
"$zrtool" convert "$image" "$work/convert-linux.Rox" >/dev/null
status=0; wine "$root/$stage/zrtool.exe" convert "$image" "$cn/电台 二号.Rox" >/dev/null 2>&1 || status=$?
cn_check convert $status "$cn/电台 二号.Rox" "$work/convert-linux.Rox"
"$zrtool" export-csv "$image" "$work/export-linux.csv" >/dev/null
status=0; wine "$root/$stage/zrtool.exe" export-csv "$image" "$cn/频道 表.csv" >/dev/null 2>&1 || status=$?
cn_check export-csv $status "$cn/频道 表.csv" "$work/export-linux.csv"
if start_radio "$work/read-radio-linux.Pex" --image "$image"; then
  "$zrtool" read --port "$pty" --no-backup "$work/read-linux.Rox" >/dev/null 2>&1 || true
  stop_radio
fi
if start_radio "$work/read-radio.Pex" --image "$image"; then
  status=0
  ZRPROG_BACKUP_DIR="$cn/备份" wine "$root/$stage/zrtool.exe" read --port COM5 "$cn/电台 三号.Rox" >/dev/null 2>&1 || status=$?
  stop_radio
  cn_check read $status "$cn/电台 三号.Rox" "$work/read-linux.Rox"
  if ls "$cn/备份"/*.rox >/dev/null 2>&1; then
    echo "windows: zrtool.exe read kept its backup in ${cn#"$work/"}/备份"
  else
    fail "zrtool.exe read kept no backup in ${cn#"$work/"}/备份"
  fi
fi
unset LC_ALL

# stdout as Windows tools write it.
if wine "$root/$stage/zrtool.exe" --version | grep -q $'\r$'; then
  echo "windows: stdout lines end in CR LF"
else
  fail "zrtool.exe does not end its lines in CR LF"
fi

# The window: starts, shows and quits; wine's own trace (the program's stderr goes nowhere, it is a
# window program) shows the platform and style plugins loaded from the folder beside it and Qt's Chinese
# texts read whole.
wineserver --kill >/dev/null 2>&1 || true
if WINEDEBUG=-all,+loaddll,trace+file xvfb-run -a -s "-screen 0 1280x1024x24" \
     wine "$root/$stage/zrprog.exe" --quit-after-show >"$work/zrprog.log" 2>&1; then
  echo "windows: zrprog.exe showed its window and quit"
else
  fail "zrprog.exe did not start: $(grep -v ':trace:' "$work/zrprog.log" | tail -n 5)"
fi
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
  # wine writes the path with each backslash doubled: stage\\plugins\\platforms\\qwindows.dll
  loaded='stage\\plugins\\'"${plugin%/*}"'\\'"${plugin#*/}"'" at'
  if grep ':loaddll:.*Loaded L"' "$work/zrprog.log" | grep -qF "$loaded"; then
    echo "windows: zrprog.exe loaded plugins/$plugin"
  else
    fail "zrprog.exe did not load plugins/$plugin"
  fi
done
qm_size=$(stat -c %s "$stage/translations/qtbase_zh_CN.qm")
if awk -v size="$qm_size" '/CreateFileW L".*translations.*qtbase_zh_CN\.qm"/ { opened = 1 }
       opened && index($0, "NtReadFile = SUCCESS (" size ")") { found = 1 } END { exit !found }' "$work/zrprog.log"; then
  echo "windows: zrprog.exe read Qt's Chinese texts ($qm_size bytes)"
else
  fail "zrprog.exe did not read Qt's Chinese texts (translations/qtbase_zh_CN.qm)"
fi

# The installer: silent install into Program Files, Start-menu entry, the installed program, silent
# uninstall leaving nothing.
wineserver --kill >/dev/null 2>&1 || true
setup=$out/zrprog-$version-win64-setup.exe
installed="$WINEPREFIX/drive_c/Program Files/zrprog"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/zrprog"
wine "$setup" /S >/dev/null 2>&1 || fail "the installer failed"
wineserver --wait
if [ -f "$installed/zrtool.exe" ] && [ -f "$installed/zrprog.exe" ]; then
  echo "windows: installed into Program Files"
else
  fail "the installer put nothing into Program Files"
fi
[ -f "$menu/zrprog.lnk" ] && echo "windows: Start-menu entry $(basename "$menu")/zrprog.lnk" ||
  fail "no Start-menu entry"
if got=$(wine "$installed/zrtool.exe" --version 2>&1 | tr -d '\r') && [ "$got" = "zrtool $version" ]; then
  echo "windows: the installed zrtool.exe says: $got"
else
  fail "the installed zrtool.exe --version said: $got"
fi
wine "$installed/Uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller failed"
wineserver --wait
sleep 2 # the uninstaller runs on from a copy of itself
wineserver --wait
if [ -e "$installed" ] || [ -e "$menu" ]; then
  fail "the uninstaller left: $(ls -R "$installed" "$menu" 2>/dev/null | head -5)"
else
  echo "windows: uninstalled, nothing left in Program Files or the Start menu"
fi

echo "windows programs: build $((built - start)) s, wine $(( $(date +%s) - built )) s"
exit $failed
