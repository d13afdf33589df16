#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing. Packages named
# as arguments are added to them (scripts/coverage.sh asks for gcovr).
set -euo pipefail
pkgs=(build-essential cmake ninja-build nlohmann-json3-dev libcpp-httplib-dev libssl-dev zlib1g-dev
      googletest libgtest-dev libgmock-dev libbenchmark-dev libsimdjson-dev "$@")
missing=()
for p in "${pkgs[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
