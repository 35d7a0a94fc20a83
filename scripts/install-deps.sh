#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need.
# Quick when everything is already there: apt-get runs only for what is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  # compiles kept between builds and work trees (the build uses it when present)
  ccache
  qt6-base-dev libqt6sql6-sqlite qt6-serialport-dev
  # Qt's own dialogs and menus in Portuguese (qtbase_pt_BR)
  qt6-translations-l10n
  libsqlite3-dev zlib1g-dev libpq-dev
  # the private database server the tests start for the PostgreSQL engine
  postgresql
  libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev libssl-dev libqrencode-dev libxlsxwriter-dev
  libzip-dev libasound2-dev
  poppler-utils python3-openpyxl python3-docx python3-aiosmtpd openssl
  # the reports are laid out in Arial: fonts-urw-base35 brings Nimbus Sans, a face
  # of Arial's widths that fontconfig takes for it (DejaVu Sans is much wider)
  fonts-dejavu-core fonts-urw-base35 zbar-tools python3
  # the print killed at moments spread over its run (syncs slowed down)
  strace
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
