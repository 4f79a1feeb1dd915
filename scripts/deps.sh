# SPDX-License-Identifier: GPL-3.0-or-later
# Debian packages the project needs to build, test and play; sourced by
# ./play and ./run-tests, which install whatever is missing.
ADV_PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev hershey-fonts-data libpng-dev libtoml11-dev libespeak-ng-dev espeak-ng-data
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool xauth librsvg2-bin graphviz util-linux
  desktop-file-utils appstream lintian man-db groff-base fakeroot dpkg-dev gzip
)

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
