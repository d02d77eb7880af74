#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev zlib1g-dev
  libsqlite3-dev sqlite3
  qt6-base-dev qt6-base-private-dev qt6-qpa-plugins
  libharfbuzz-dev libfreetype-dev libfontconfig-dev
  fonts-noto-core fonts-noto-cjk fonts-liberation2
  libxerces-c-dev libhunspell-dev hunspell-en-us hunspell-de-de
  xvfb xauth openbox xfwm4 dbus-daemon wmctrl ccache desktop-file-utils shared-mime-info
  libreoffice-writer-nogui libreoffice-impress-nogui libreoffice-calc-nogui python3-uno
  poppler-utils python3 x11-utils libxtst6 libxcb1-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
