#!/usr/bin/env bash
# Installs the Debian packages DUVO builds, tests and runs with, when any is missing.
set -euo pipefail
packages=(g++ clang libclang-rt-14-dev cmake qt6-base-dev libsqlite3-dev libgtest-dev libbenchmark-dev
          qt6-image-formats-plugins qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
          poppler-utils fonts-dejavu-core xvfb xauth
          xdotool openbox)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
