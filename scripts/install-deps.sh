#!/usr/bin/env bash
# Installs the Debian packages the build, tests and benchmarks need.
# Idempotent: asks apt only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libsimdjson-dev rapidjson-dev nlohmann-json3-dev
  libicu-dev libcurl4-openssl-dev libssl-dev openssl ca-certificates libcpp-httplib-dev
  libpng-dev libjpeg62-turbo-dev
  libmpv-dev libasound2-dev libsdbus-c++-dev icecast2 ffmpeg playerctl dbus
  libcairo2-dev libpango1.0-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra libsdl2-dev xvfb xauth
  libdecor-0-0 libdecor-0-plugin-1-cairo openbox xdotool x11-utils sway wtype
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
