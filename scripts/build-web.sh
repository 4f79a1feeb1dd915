#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the browser player into build-web/site/ (index.html, advrun.js,
# advrun.wasm, advrun.data with the demo world, the source archive), a
# folder any static web server can serve. Downloads nothing: the fonts and
# the demo world come from the native build (advtool), Emscripten from
# Debian. ADV_NATIVE_BUILD names the native build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
native=${ADV_NATIVE_BUILD:-build}
out=${ADV_WEB_OUT:-build-web}
# Debian's emscripten finds its node modules here; its ports are never used.
export NODE_PATH=/usr/share/nodejs

if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -DADV_WERROR=ON
fi
nice -n 10 cmake --build "$native" -j2 --target advtool adv_font_data

rm -rf "$out/demo"
"$native/apps/advtool" build worlds/demo "$out/demo" >/dev/null

emcmake cmake -S . -B "$out/cmake" -DADV_WEB=ON -DADV_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
  -DADV_FONT_DATA_CPP="$(cd "$native" && pwd)/generated/font_data.cpp" \
  -DADV_DEMO_WORLD="$(cd "$out/demo" && pwd)" >/dev/null
# The demo world is packed at link time: a changed world relinks.
rm -f "$out/cmake/web/advrun.js"
nice -n 10 cmake --build "$out/cmake" -j2 --target advrun

site=$out/site
rm -rf "$site"
mkdir -p "$site"
cp "$out/cmake/web/advrun.js" "$out/cmake/web/advrun.wasm" "$out/cmake/web/advrun.data" "$site/"
cp web/index.html web/style.css web/player.js "$site/"
# The demo's walkthrough, for index.html?replay=demo-walkthrough.replay.
cp worlds/demo/walkthrough.replay "$site/demo-walkthrough.replay"
# The source the page links to, as the licence asks.
if git rev-parse --git-dir >/dev/null 2>&1; then
  git archive --format=tar.gz --prefix=advrun/ -o "$site/advrun-source.tar.gz" HEAD
else
  tar -czf "$site/advrun-source.tar.gz" --exclude=build --exclude=build-web \
    --exclude=node_modules --transform 's,^\.,advrun,' .
fi
echo "build-web.sh: the site is in $site (serve it: python3 -m http.server -d $site)"
