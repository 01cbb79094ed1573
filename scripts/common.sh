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

# configure_sanitized <build dir>: the clang build with the address and undefined-behaviour
# sanitizers on everything compiled, whose tests scripts/sanitize runs and whose fuzz programs
# scripts/fuzz runs.
configure_sanitized() {
    CC=clang-14 CXX=clang++-14 configure "$1" -DLUMOX_SANITIZE=address -DLUMOX_BUILD_BENCH=OFF
}

jobs() {
    nproc
}

# run_tests <build dir> [ctest arguments...]: every test of the build, or those the arguments
# select. With LUMOX_RETRY_OUTSIDE_CAUSES set, failed tests that name an outside cause of their
# failure (a virtual X server or a JACK server that did not start, the leak checker crashing in its
# own thread before it checked anything) run once more, and are listed; any other failure fails at
# once.
run_tests() {
    local dir="$1"
    shift
    local status=0
    ctest --test-dir "$dir" --output-on-failure -j "$(jobs)" "$@" || status=$?
    if [ "$status" -eq 0 ] || [ -z "${LUMOX_RETRY_OUTSIDE_CAUSES:-}" ]; then
        return "$status"
    fi
    local numbers
    numbers="$(failed_for_outside_causes "$dir")" || return "$status"
    echo "Run once more, as they failed for an outside cause:"
    sed 's/^[0-9]*:/    /' "$dir/Testing/Temporary/LastTestsFailed.log"
    ctest --test-dir "$dir" --output-on-failure -I "0,0,0,$numbers"
}

# failed_for_outside_causes <build dir>: the numbers of the last run's failed tests, comma-
# separated, when the output of every one of them names an outside cause; fails otherwise.
# LeakSanitizer's stop-the-world thread sometimes dies at exit on a busy machine: its "fatal error"
# comes instead of a check, never with a leak found (those say "detected memory leaks"); it counts
# only for a test whose assertions all passed.
failed_for_outside_causes() {
    local temporary="$1/Testing/Temporary"
    local named
    named="$(awk '/^[0-9]+\/[0-9]+ Test: / { test = $0; sub (/^[^:]*: /, "", test); failed = 0 }
                  /^\[  FAILED  \]/ { failed = 1 }
                  /outside cause:/ && test != "" { print test }
                  /LeakSanitizer has encountered a fatal error/ && test != "" && !failed { print test }' \
                  "$temporary/LastTest.log")"
    local numbers=() number name
    while IFS=: read -r number name; do
        grep -qxF "$name" <<< "$named" || return 1
        numbers+=("$number")
    done < "$temporary/LastTestsFailed.log"
    [ ${#numbers[@]} -gt 0 ] || return 1
    (IFS=,; echo "${numbers[*]}")
}
