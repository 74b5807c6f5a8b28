#!/usr/bin/env bash
# Installs what building and testing pano needs on Debian or Ubuntu. Works
# as root (no sudo needed, as in a container) and as a user with sudo.
# Extra package names given as arguments are installed as well.
set -euo pipefail

PACKAGES=(cmake g++ make pkg-config libncurses-dev libgtest-dev libbenchmark-dev
  tmux python3 python3-dbf shapelib)

if [ "$(id -u)" = 0 ]; then
  AS_ROOT=()
elif command -v sudo >/dev/null 2>&1; then
  AS_ROOT=(sudo)
else
  echo "setup.sh: installing packages needs root: run it as root or install sudo" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${AS_ROOT[@]}" apt-get update -qq || true
"${AS_ROOT[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${PACKAGES[@]}" "$@" >/dev/null
