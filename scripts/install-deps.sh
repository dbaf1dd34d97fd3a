#!/bin/bash
# Installs the Debian packages the build, the tests and the demo need, when
# any of them is missing (osslsigncode and openssl: qrlpack's signing and the
# throwaway certificates of its tests; fonts-wine: the Marlett font of the
# title bars' buttons). The setup is a 32-bit program: its toolchain is the
# i686 one, and Wine runs it through wine32, of the i386 architecture.
set -eu
packages=(cmake ninja-build g++ python3 googletest ccache
          g++-mingw-w64-i686-posix mingw-w64-i686-dev
          g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
          wine wine64 wine32:i386 fonts-wine xvfb xauth imagemagick
          osslsigncode openssl)
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
updated=""
# wine32 is of the i386 architecture, which a fresh amd64 system lacks.
if [ "$(dpkg --print-architecture)" = amd64 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "adding the i386 architecture (wine32)"
  $sudo_cmd dpkg --add-architecture i386
  $sudo_cmd apt-get update -qq
  updated=1
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  [ -n "$updated" ] || $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi
