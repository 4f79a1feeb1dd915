# SPDX-License-Identifier: GPL-3.0-or-later
# Debian packages the project needs to build, test and play; sourced by
# ./play and ./run-tests, which install whatever is missing.
ADV_PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev hershey-fonts-data libpng-dev libtoml11-dev libespeak-ng-dev espeak-ng-data
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool xauth librsvg2-bin graphviz util-linux
  clang libclang-rt-dev  # scripts/fuzz.sh: clang with libFuzzer
  desktop-file-utils appstream lintian man-db groff-base fakeroot dpkg-dev gzip
  emscripten chromium
)
# Node.js and npm come from Debian only where the machine has none: a Node.js
# from elsewhere (NodeSource) carries its own npm and conflicts with Debian's.
command -v node >/dev/null || ADV_PACKAGES+=(nodejs)
command -v npm >/dev/null || ADV_PACKAGES+=(npm)

adv_install_missing() {
  local missing=()
  for p in "${ADV_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}

# The browser tests drive Chromium with npm's puppeteer-core (it downloads no
# browser), pinned by web/tests/package-lock.json.
adv_install_web_test_tools() {
  local dir
  dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/web/tests"
  [ -d "$dir/node_modules/puppeteer-core" ] && return 0
  echo "Installing puppeteer-core into web/tests/node_modules"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
}
