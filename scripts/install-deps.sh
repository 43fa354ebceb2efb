#!/usr/bin/env bash
# Installs every Debian package Larkstonefold needs to build, test, run and be
# looked at under a virtual display, and to build, check and try out its own
# Debian package (dpkg-dev reads the package's dependencies off the binaries;
# xdg-mime names a file's type through File::MimeInfo). Safe to run again: it
# only installs what is missing.
#
# scripts/install-deps.sh --windows installs instead what the Windows build
# needs (scripts/windows.sh): the MinGW-w64 cross compiler with posix threads,
# GoogleTest's sources to build with it, 64-bit Wine to run the tests with
# the fonts the window needs there (IPAPGothic for Japanese, Wine's own for
# the caption buttons), Qt to draw the pictures as the Linux window has them,
# wixl to build the installer, and a virtual display, PulseAudio and xdotool
# to try the window from outside.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6multimedia6
  qt6-qpa-plugins qt6-translations-l10n libgl-dev
  fonts-noto-cjk
  xvfb xauth xdotool xclip x11-utils imagemagick
  pulseaudio pulseaudio-utils
  dpkg-dev file lintian desktop-file-utils appstream shared-mime-info
  xdg-utils libfile-mimeinfo-perl
)
if [ "${1:-}" = "--windows" ]; then
  # Everything is 64-bit, so wine64 alone runs it and no i386 architecture
  # is needed.
  packages=(cmake ninja-build googletest g++-mingw-w64-x86-64-posix wine64
    fonts-ipafont-gothic fonts-wine qt6-base-dev qt6-multimedia-dev libgl-dev libgtest-dev
    wixl msitools zip
    xvfb xauth xdotool x11-utils imagemagick pulseaudio pulseaudio-utils)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
