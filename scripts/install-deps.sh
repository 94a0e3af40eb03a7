#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# asking apt-get only for the ones that are missing so that a second run is quick.
# With --package also those that making and checking the Debian package need
# (`make deb`): dpkg-shlibdeps, file, lintian and the validators of the data files.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-tools-dev qt6-l10n-tools libgl-dev fonts-nanum
  libpng-dev nlohmann-json3-dev libgif-dev
  clang libclang-rt-14-dev clang-format python3
)
if [ "${1:-}" = "--package" ]; then
  packages+=(dpkg-dev file lintian appstream desktop-file-utils mandoc)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
