#!/bin/bash
# Installs, on Debian 12 as root, every package the build and the tests need.
# Does nothing for packages already present, so repeated runs are cheap.
set -eu
PKGS="cmake make g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev
 wine wine64 xvfb googletest zip unzip 7zip fonts-wine fonts-liberation x11-apps
 imagemagick xdotool python3 python3-pyftpdlib python3-aiosmtpd locales fp-utils"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" != 0 ]; then
    echo "setup: missing packages:$missing (run as root to install them)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $missing
fi

# Wine maps Windows file names to the host's through the test environment's locale (en_US.UTF-8):
# without it, no name with a character above 127 can be created.
if ! locale -a 2>/dev/null | grep -qix 'en_US.utf8'; then
  if [ "$(id -u)" != 0 ]; then
    echo "setup: the en_US.UTF-8 locale is missing (run as root to generate it)" >&2
    exit 1
  fi
  sed -i 's/^# *en_US.UTF-8 UTF-8/en_US.UTF-8 UTF-8/' /etc/locale.gen
  locale-gen >/dev/null
fi
