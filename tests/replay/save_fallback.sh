#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A game folder the player cannot write (an installed world): without
# --saves, saved games go to the per-user folder
# $XDG_DATA_HOME/advrun/saves/<world key>, made on demand, and the player says
# so once on standard error; with --saves they go where it says, silently.
# Root ignores permission bits, so as root the player runs as nobody
# (setpriv); otherwise the folder is simply made read-only.
#   save_fallback.sh ADVRUN WORLD_GEN
set -u
ADVRUN=$1
WORLD_GEN=$2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/advrun-fallback.XXXXXX")
cleanup() {
  chmod -R u+w "$WORK" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

chmod 755 "$WORK"
"$WORLD_GEN" "$WORK/world" || fail "cannot write the test world"
# The player is copied where another user can reach it.
cp "$ADVRUN" "$WORK/advrun"
chmod -R a+rX "$WORK/world"
mkdir -m 777 "$WORK/data" "$WORK/chosen"
if [ "$(id -u)" -eq 0 ]; then
  as_player() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
else
  chmod a-w "$WORK/world"
  as_player() { "$@"; }
fi
as_player touch "$WORK/world/probe" 2>/dev/null && fail "the game folder is writable for the player"

cat >"$WORK/save.replay" <<'SCRIPT'
key enter
key enter
key enter
expect Hall
button east
button save
type kept
key enter
expect Game saved.
button save
type again
key enter
expect Game saved.
button load
key y
choose kept.sav
expect Garden
SCRIPT
key=$("$ADVRUN" --world-key "$WORK/world") || fail "no world key"
[[ "$key" =~ ^world-[0-9a-f]{8}$ ]] || fail "world key '$key'"
user_dir="$WORK/data/advrun/saves/$key"

as_player env XDG_DATA_HOME="$WORK/data" "$WORK/advrun" --replay "$WORK/save.replay" \
  "$WORK/world" >"$WORK/out" 2>"$WORK/err" || fail "the replay: $(cat "$WORK/out" "$WORK/err")"
[ "$(stat -c %s "$user_dir/kept.sav" 2>/dev/null)" = 914 ] ||
  fail "no save in $user_dir: $(find "$WORK/data")"
[ -s "$user_dir/again.sav" ] || fail "the second save is missing"
[ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "not one line on standard error: $(cat "$WORK/err")"
grep -qF "$user_dir" "$WORK/err" || fail "the line does not name the folder: $(cat "$WORK/err")"
ls "$WORK/world" | grep -q '\.sav$' && fail "a save landed in the game folder"

# --saves is taken as given, without a word.
as_player env XDG_DATA_HOME="$WORK/data" "$WORK/advrun" --replay "$WORK/save.replay" \
  --saves "$WORK/chosen/here" "$WORK/world" >"$WORK/out" 2>"$WORK/err" ||
  fail "the replay with --saves: $(cat "$WORK/out" "$WORK/err")"
[ -s "$WORK/chosen/here/kept.sav" ] || fail "--saves: no save in the chosen folder"
[ ! -s "$WORK/err" ] || fail "--saves: the player said $(cat "$WORK/err")"
echo PASS
