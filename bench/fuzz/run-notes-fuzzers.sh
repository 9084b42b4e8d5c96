#!/usr/bin/env bash
# Builds the fuzz harnesses of every step that reads or rewrites a note's
# text (clang-14 with the address and undefined-behaviour sanitizers and the
# standard library's index checks, in build-fuzz/) and runs each of them for
# a while, several at once; what the build needs and the machine lacks
# (clang-14, libFuzzer's runtime) is installed first, with sudo, by
# setup.sh --fuzz. Run it before a change to notes lands:
#
#   bench/fuzz/run-notes-fuzzers.sh [seconds per harness] [harnesses at once] [harness ...]
#
# Defaults: 600 seconds, half the processors, every notes harness; the GEDCOM
# loader (fuzz_gedcom, with layout, full notes and pictures) runs twice as
# long. Each harness keeps its corpus in build-fuzz/corpus/<harness>, so a
# later run goes on from where the last one stopped; a finding is left as
# build-fuzz/findings/<harness>/crash-* (or leak-*, timeout-*), and its
# output in build-fuzz/logs/<harness>.log. The script ends with one line per
# harness (seconds, executions, coverage and features, corpus size) and
# fails when any harness found something: make each finding a named case of
# the tests of the folder concerned, then run again.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"

seconds="${1:-600}"
parallel="${2:-$(( ($(nproc) + 1) / 2 ))}"
shift $(( $# < 2 ? $# : 2 ))
all=(fuzz_html_tokens fuzz_note_markup fuzz_script_addresses fuzz_place_keys fuzz_strip_html
     fuzz_note_text fuzz_note_lines fuzz_note_gedcom fuzz_gedcom_lines fuzz_gedcom)
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=("${all[@]}")

# clang-14 with libFuzzer, and what else the build needs, installed when missing.
"$root/setup.sh" --fuzz

build=build-fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DKV_FUZZ=ON -DKV_BUILD_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer -fno-sanitize-recover=undefined -D_GLIBCXX_ASSERTIONS" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
fi
cmake --build "$build" --target "${harnesses[@]}"

# The seeds of each harness, and what it reads best with.
seeds() {
  case "$1" in
    fuzz_gedcom) echo "tests/data/ged tests/data/gedcom_export" ;;
    fuzz_note_gedcom) echo "tests/data/gedcom_export tests/data/road tests/data/note_lines" ;;
    fuzz_gedcom_lines) echo "" ;;
    fuzz_note_lines) echo "tests/data/note_lines" ;;
    fuzz_note_text) echo "tests/data/ged" ;;
    fuzz_text_file) echo "tests/data/trees tests/data/ged" ;;
    *) echo "tests/data/road tests/data/note_lines" ;;
  esac
}
options() {
  case "$1" in
    fuzz_gedcom) echo "-max_len=16384" ;;
    fuzz_note_lines) echo "-max_len=16384" ;;
    fuzz_gedcom_lines|fuzz_note_text) echo "-max_len=4096" ;;
    fuzz_text_file) echo "-max_len=16384" ;;
    *) echo "-max_len=4096 -dict=$root/bench/fuzz/html.dict" ;;
  esac
}

mkdir -p "$build/logs"
run() {
  local name="$1" time="$seconds"
  [ "$name" != fuzz_gedcom ] || time=$(( seconds * 2 ))
  mkdir -p "$build/corpus/$name" "$build/findings/$name"
  local dirs=() start
  for d in $(seeds "$name"); do dirs+=("$root/$d"); done
  start=$(date +%s)
  # shellcheck disable=SC2046
  ( cd "$build/findings/$name" &&
    ASAN_OPTIONS=detect_odr_violation=0 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
      "$root/$build/bin/$name" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      $(options "$name") "$root/$build/corpus/$name" "${dirs[@]}" ) > "$build/logs/$name.log" 2>&1 || true
  echo "$(( $(date +%s) - start ))" > "$build/logs/$name.seconds"
}

running=0
for name in "${harnesses[@]}"; do
  run "$name" &
  running=$(( running + 1 ))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$(( running - 1 ))
  fi
done
wait

found=0
for name in "${harnesses[@]}"; do
  log="$build/logs/$name.log"
  stats=$(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$log" | tail -1 | sed -E 's/^#([0-9]+)[[:space:]]+[A-Z]+[[:space:]]+cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+).*/\1 executions, cov \2, ft \3, corpus \4/')
  secs=$(cat "$build/logs/$name.seconds" 2>/dev/null || true)
  findings=$(find "$build/findings/$name" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  status="clean"
  if [ "$findings" -gt 0 ] || grep -qE '^==[0-9]+==ERROR|^SUMMARY: ' "$log"; then
    status="FOUND SOMETHING (see $log and $build/findings/$name)"
    found=1
  fi
  echo "$name: ${secs:-?} s, ${stats:-no statistics}; $status"
done
exit "$found"
