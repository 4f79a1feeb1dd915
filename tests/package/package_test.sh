#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed package, one step per ctest test:
#   package_test.sh STEP BUILD_DIR SOURCE_DIR STAGE VERSION
# install   cmake --install into STAGE (DESTDIR) with the prefix /usr
# cleanup   remove STAGE (the fixture's cleanup, run even when a test failed)
# replays   every installed world wins its installed replays, played by the
#           installed advrun, which writes nothing into the installed worlds
# programs  --version, --help naming every option, the manual pages naming
#           them too
# missing-world  under Xvfb: a folder without a world ends as it always did,
#           after a line saying where the player looked and where the demo is
# metadata  desktop-file-validate and appstreamcli validate on the installed files
# manpages  man --warnings on both pages leaves standard error empty
# source    CPack's source tarball holds the sources, without build folders or git
# deb       CPack's .deb (made in a temporary folder) and lintian finds no error
set -euo pipefail
step=$1 build=$2 src=$3 stage=$4 version=$5
root="$stage/usr"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

case "$step" in
install)
  chmod -R u+w "$stage" 2>/dev/null || true
  rm -rf "$stage"
  DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
  for f in bin/advrun bin/advtool share/man/man6/advrun.6.gz share/man/man1/advtool.1.gz \
    share/applications/advrun.desktop share/icons/hicolor/scalable/apps/advrun.svg \
    share/icons/hicolor/48x48/apps/advrun.png share/icons/hicolor/128x128/apps/advrun.png \
    share/metainfo/org.example.advrun.metainfo.xml share/doc/advrun/README.md \
    share/doc/advrun/docs/authoring.md share/doc/advrun/copyright share/doc/advrun/changelog.gz \
    share/doc/advrun/docs/screenshots/room.png; do
    [ -s "$root/$f" ] || fail "not installed: $f"
  done
  # The PNG icons have the size their folder names (width and height in the header).
  for size in 48 128; do
    dims=$(od -An -tu1 -j16 -N8 "$root/share/icons/hicolor/${size}x${size}/apps/advrun.png" | tr -s ' ')
    [ "$dims" = " 0 0 0 $size 0 0 0 $size" ] || fail "${size}px icon has header size$dims"
  done
  # The desktop entry starts the installed demo world.
  grep -qx "Exec=advrun /usr/share/advrun/worlds/demo" "$root/share/applications/advrun.desktop" ||
    fail "desktop entry does not start /usr/share/advrun/worlds/demo"
  ;;

cleanup)
  chmod -R u+w "$stage" 2>/dev/null || true
  rm -rf "$stage"
  ;;

replays)
  # Each world of worlds/*/ is installed; each installed world wins its replays.
  for w in "$src"/worlds/*/; do
    [ -f "$w/world.toml" ] || continue
    [ -f "$root/share/advrun/worlds/$(basename "$w")/room.res" ] ||
      fail "world $(basename "$w") not installed"
  done
  work=$(mktemp -d)
  trap 'chmod -R u+w "$root/share/advrun"; rm -rf "$work"' EXIT
  # Installed worlds are read-only, as under /usr; even a user who could write
  # there (root) finds the saves in the per-user folder and the worlds untouched.
  chmod -R a-w "$root/share/advrun"
  find "$root/share/advrun" | sort >"$work/before"
  count=0
  for d in "$root"/share/advrun/worlds/*/; do
    for r in "$d"*.replay; do
      [ -f "$r" ] || fail "no replay installed beside $d"
      shots="$work/shots-$count"
      (cd "$work" && XDG_DATA_HOME="$work/data" "$root/bin/advrun" --replay "$r" \
        --screenshots "$shots" "$d") >"$work/out" 2>"$work/err" ||
        { cat "$work/out" "$work/err"; fail "installed replay $r"; }
      grep -q "saved games go to $work/data/advrun/saves/" "$work/err" ||
        { cat "$work/err"; fail "saves of $d do not go to the per-user folder"; }
      count=$((count + 1))
    done
  done
  [ "$count" -gt 0 ] || fail "no installed replay found"
  find "$root/share/advrun" | sort | diff "$work/before" - || fail "a replay wrote into the installed worlds"
  echo "$count installed replays won"
  ;;

programs)
  for p in advrun advtool; do
    v=$("$root/bin/$p" --version)
    [[ "$v" =~ ^$p\ ${version//./\\.}(\ \(git\ [0-9a-f]+(-dirty)?\))?$ ]] || fail "$p --version says: $v"
  done
  # Every option advrun reads is described by --help and by the manual page.
  help=$("$root/bin/advrun" --help)
  page=$(zcat "$root/share/man/man6/advrun.6.gz" | sed 's/\\-/-/g')
  opts=$(grep -o 'a == "--[a-z-]*"' "$src/apps/advrun.cpp" | grep -o -- '--[a-z-]*' | sort -u)
  [ -n "$opts" ] || fail "no options found in apps/advrun.cpp"
  for o in $opts; do
    grep -Eq -- "^ *(-[a-z], )?$o\\b" <<<"$help" || fail "advrun --help does not describe $o"
    grep -q -- "^\\.[BTRI]*.*$o\\b" <<<"$page" || fail "advrun.6 does not name $o"
  done
  # advtool --help holds every command's help, with each option.
  help=$("$root/bin/advtool" --help)
  page=$(zcat "$root/share/man/man1/advtool.1.gz" | sed 's/\\-/-/g')
  for w in build unpack check map to-ybl to-png --dither --width --height -o --version; do
    grep -q -- "$w" <<<"$help" || fail "advtool --help does not mention $w"
    grep -q -- "$w" <<<"$page" || fail "advtool.1 does not mention $w"
  done
  ;;

missing-world)
  # A folder without a world: the original ending, after a line on standard
  # error naming the folder and the installed demo world (found beside the
  # installed program, wherever it was staged).
  source "$src/tests/sdl/xvfb_lib.sh"
  start_xvfb
  mkdir "$WORK/empty"
  status=0
  (cd "$WORK" && timeout 60 "$root/bin/advrun" --window empty) >"$WORK/app.out" 2>"$WORK/app.err" ||
    status=$?
  [ "$status" = 1 ] || fail "advrun on an empty folder exited with $status"
  has_line "$WORK/app.out" "One of the program files is missing." || fail "not the original message"
  has_line "$WORK/app.err" \
    "advrun: no game files (room.res) in $WORK/empty; the installed demo world is $root/share/advrun/worlds/demo" ||
    fail "no line naming the folder and the demo world"
  ;;

metadata)
  desktop-file-validate "$root/share/applications/advrun.desktop"
  appstreamcli validate --no-net "$root/share/metainfo/org.example.advrun.metainfo.xml"
  ;;

manpages)
  for page in man6/advrun.6.gz man1/advtool.1.gz; do
    err=$(LC_ALL=C.UTF-8 MANPAGER=cat MANWIDTH=80 man --warnings -l "$root/share/man/$page" 2>&1 >/dev/null)
    [ -z "$err" ] || fail "man --warnings $page: $err"
    lines=$(LC_ALL=C.UTF-8 MANPAGER=cat MANWIDTH=80 man -l "$root/share/man/$page" | wc -l)
    [ "$lines" -gt 100 ] || fail "$page renders only $lines lines"
  done
  ;;

deb)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
  arch=$(dpkg --print-architecture)
  deb="$work/advrun_${version}_${arch}.deb"
  [ -f "$deb" ] || { ls "$work"; fail "no $(basename "$deb")"; }
  info=$(dpkg-deb --info "$deb")
  grep -q "^ Section: games$" <<<"$info" || fail "section is not games"
  grep -q "^ Depends: .*libsdl2" <<<"$info" || fail "no computed dependency on SDL"
  grep -q "^ Maintainer: " <<<"$info" || fail "no maintainer"
  contents=$(dpkg-deb --contents "$deb")
  grep -q " ./usr/share/advrun/worlds/demo/walkthrough.replay$" <<<"$contents" || fail "no demo walkthrough"
  mkdir "$work/x"
  dpkg-deb --extract "$deb" "$work/x"
  # A game's programs live in /usr/games, and the menu entry starts that one.
  for b in advrun advtool; do
    [ -x "$work/x/usr/games/$b" ] || fail "no /usr/games/$b"
    if readelf -S "$work/x/usr/games/$b" | grep -q '\.debug_info'; then fail "$b is not stripped"; fi
  done
  grep -qx "Exec=/usr/games/advrun /usr/share/advrun/worlds/demo" \
    "$work/x/usr/share/applications/advrun.desktop" || fail "the packaged menu entry does not start /usr/games/advrun"
  # The packaged player finds the packaged demo world beside itself.
  "$work/x/usr/games/advrun" --replay "$work/x/usr/share/advrun/worlds/demo/walkthrough.replay" \
    --screenshots "$work/shots" --saves "$work/saves" "$work/x/usr/share/advrun/worlds/demo" >/dev/null ||
    fail "the packaged player does not win the packaged walkthrough"
  lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
  cat "$work/lintian.log"
  if grep -q '^E: ' "$work/lintian.log"; then fail "lintian reports errors"; fi
  ;;

source)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cpack --config "$build/CPackSourceConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack source"; }
  tarball="$work/advrun-$version.tar.gz"
  [ -f "$tarball" ] || { ls "$work"; fail "no $(basename "$tarball")"; }
  tar -tzf "$tarball" >"$work/list"
  for f in CMakeLists.txt LICENSE LICENSE.hershey-fonts packaging/changelog worlds/demo/world.toml; do
    grep -qx "advrun-$version/$f" "$work/list" || fail "$f is not in the source tarball"
  done
  if grep -E "^advrun-$version/(build[^/]*/|\.git(/|$))" "$work/list" | head -3 | grep .; then
    fail "the source tarball holds a build folder or git's files"
  fi
  ;;

*)
  fail "unknown step $step"
  ;;
esac
