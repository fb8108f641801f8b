#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, and the packages named as
# arguments. Run as root (or with sudo).
set -euo pipefail

packages=(cmake ninja-build g++ make pkg-config ccache juce-modules-source fst-dev
          libgtest-dev libbenchmark-dev libflac-dev
          libjack-jackd2-dev                     # the standalone apps reach JACK (opened at run time)
          fonts-dejavu-core fonts-dejavu-extra   # the artwork's typefaces, read from their files
          weasyprint python3-markdown poppler-utils   # the user manual, and its checks
          lilv-utils lv2-dev sordi x11-utils     # the LV2 entry, its bundles as hosts and the validator read them; window checks
          dpf-source                             # the CLAP API headers the CLAP entry builds against
          xvfb xauth xsettingsd libx11-dev libxtst-dev   # editor tests on a virtual display
          "$@")                                  # what the calling script needs besides
missing=()

for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    run=()
    [ "$(id -u)" -eq 0 ] || run=(sudo)
    echo "setup: installing the Debian packages this needs and lacks${run:+ (through sudo)}: ${missing[*]}"
    "${run[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
