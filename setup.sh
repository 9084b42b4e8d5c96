#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, then configures and builds
# Kvora into build/. Used by run.sh and test.sh; safe to run again.
#
#   setup.sh [--dry-run] --program [targets]
#       what building and running the program needs; builds the program and
#       the data beside it (or the targets given)
#   setup.sh [--dry-run] [targets]
#       that and what the tests and benchmarks need; builds everything (or
#       the targets given)
#   setup.sh [--dry-run] --fuzz
#       what the program needs and what bench/fuzz/run-notes-fuzzers.sh
#       adds to build the fuzz harnesses; builds nothing (that script builds
#       them with clang into build-fuzz/)
#
# --dry-run lists the packages the step needs, each marked installed or
# missing, and changes nothing.
# Build jobs: CMAKE_BUILD_PARALLEL_LEVEL when it is set, else one per processor.
set -euo pipefail
cd "$(dirname "$0")"

# Building and running the program: compiler and build tools, Qt, the
# libraries the program links, the fonts it draws with (libwmf draws metafile
# text with the URW fonts) and xdg-utils to open charts and files.
program_packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-image-formats-plugins libgl-dev
  libtsl-ordered-map-dev libpugixml-dev libcurl4-openssl-dev
  libwmf-dev libuemf-dev libmimalloc-dev
  fonts-dejavu-core fonts-urw-base35 xdg-utils
)
# The tests and benchmarks only: GoogleTest and GoogleMock, Google Benchmark,
# Chromium driven from Node.js for the chart pages, a second GEDCOM reader
# that checks what the export writes, and an X server with a window manager
# on which the designer's window frame is checked.
test_packages=(
  git libgtest-dev libgmock-dev libbenchmark-dev
  chromium chromium-driver nodejs
  libgedcom-perl
  xvfb openbox
)
# npm: Debian's package, unless a nodejs that brings its own npm is installed
# (Debian's npm conflicts with such a nodejs).
command -v npm >/dev/null 2>&1 || test_packages+=(npm)
# The fuzz harnesses only: clang with libFuzzer's and the sanitizers' runtimes,
# and Google Benchmark, as the harnesses are part of the benchmarks' folder.
# The tests never build the harnesses, so the test set-up (and CI with it)
# does not install clang and its LLVM, several hundred megabytes.
fuzz_packages=(clang-14 libclang-rt-14-dev libbenchmark-dev)

dry_run=0
step=tests
targets=()
for arg in "$@"; do
  case "$arg" in
    --dry-run) dry_run=1 ;;
    --program) step=program ;;
    --fuzz) step=fuzz ;;
    *) targets+=("$arg") ;;
  esac
done

packages=("${program_packages[@]}")
case "$step" in
  tests) packages+=("${test_packages[@]}") ;;
  fuzz) packages+=("${fuzz_packages[@]}") ;;
  program) [ ${#targets[@]} -gt 0 ] || targets=(kvora kv_share_data) ;;
esac

# One query for every package: the names dpkg reports installed. dpkg-query
# fails when it has never heard of a package (a fresh machine), yet still
# reports the rest, so its status is not the answer.
# The test step's dry run also names what the fuzz command adds (it installs
# those itself, through --fuzz), so one dry run shows everything the README's
# commands may install.
also_listed=()
if [ "$step" = tests ]; then
  for p in "${fuzz_packages[@]}"; do
    [[ " ${packages[*]} " == *" $p "* ]] || also_listed+=("$p")
  done
fi
installed=" $({ dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" "${also_listed[@]}" 2>/dev/null || true; } |
  awk '$NF == "installed" && $(NF-1) == "ok" { print $1 }' | tr '\n' ' ') "
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done

if [ "$dry_run" -eq 1 ]; then
  for p in "${packages[@]}"; do
    if [[ "$installed" == *" $p "* ]]; then echo "$p installed"; else echo "$p missing"; fi
  done
  for p in "${also_listed[@]}"; do
    if [[ "$installed" == *" $p "* ]]; then state=installed; else state=missing; fi
    echo "$p $state, for the fuzz command only (setup.sh --fuzz)"
  done
  exit 0
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[ "$step" != fuzz ] || exit 0

# The program alone is configured without the test and benchmark libraries;
# asking for the tests later configures the same build folder again with them.
# KV_SANITIZE=1: everything is built with the address and undefined-behaviour
# sanitizers, in a folder of its own.
build_type="${KV_BUILD_TYPE:-RelWithDebInfo}"
build="build${KV_SANITIZE:+-san}"
if [ ! -f "$build/build.ninja" ]; then
  switch=$([ "$step" = tests ] && echo ON || echo OFF)
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
    -DKV_BUILD_TESTS="$switch" -DKV_BUILD_BENCH="$switch" ${KV_SANITIZE:+-DKV_ASAN=ON -DKV_UBSAN=ON}
elif [ "$step" = tests ] && ! { grep -q '^KV_BUILD_TESTS:BOOL=ON' "$build/CMakeCache.txt" &&
    grep -q '^KV_BUILD_BENCH:BOOL=ON' "$build/CMakeCache.txt"; }; then
  cmake -S . -B "$build" -DKV_BUILD_TESTS=ON -DKV_BUILD_BENCH=ON
fi

jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build "$build" -j "$jobs" --target "${targets[@]}"
else
  cmake --build "$build" -j "$jobs"
fi
