#!/bin/bash
# Installs the Debian packages the build, the tests and the demo need, when
# any of them is missing (osslsigncode and openssl: qrlpack's signing and the
# throwaway certificates of its tests; fonts-wine: the Marlett font of the
# title bars' buttons).
set -eu
packages=(cmake ninja-build g++ python3 googletest ccache
          g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
          wine wine64 fonts-wine xvfb xauth imagemagick
          osslsigncode openssl)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi
