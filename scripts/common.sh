# Shared set-up of the build and test scripts: packages, then a CMake configure.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

PACKAGES=(
    cmake ninja-build g++ pkgconf juce-modules-source
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig-dev libx11-dev libxrandr-dev
    libxinerama-dev libxcursor-dev libxext-dev libgl-dev libglu1-mesa-dev
    libgtest-dev libgmock-dev libbenchmark-dev libebur128-dev clang-14 libfuzzer-14-dev
    xvfb x11-utils x11-apps imagemagick mesa-utils libgl1-mesa-dri jackd2 espeak-ng sox
    fonts-dejavu-core openbox xdotool
)

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure <build dir> [extra cmake args...]
configure() {
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
}

jobs() {
    nproc
}
