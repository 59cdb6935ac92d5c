#!/usr/bin/env bash
# Installs, builds and runs every test.
#   scripts/test.sh               plain build (build/release)
#   scripts/test.sh --sanitize    AddressSanitizer + UndefinedBehaviorSanitizer (build/asan)
#   scripts/test.sh --tsan        ThreadSanitizer (build/tsan)
#   scripts/test.sh --optimised   builds the Release configuration (build/optimised), runs nothing
#   scripts/test.sh --busy [ctest options]   plain build, the suite run beside busy loops on twice the cores
# Warnings are errors in these builds (KEL_WERROR). Benchmarks are built but not run. The archive fuzzer is built with clang in <dir>/fuzz
# and runs for 15 seconds as a test (Fuzz/CMakeLists.txt tells how to run it longer).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

variant=release
opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
busy=0
case "${1:-}" in
  --sanitize)  variant=asan; opts=(-DCMAKE_BUILD_TYPE=Debug -DKEL_SANITIZE=address) ;;
  --tsan)      variant=tsan; opts=(-DCMAKE_BUILD_TYPE=Debug -DKEL_SANITIZE=thread) ;;
  # The optimiser's own warnings (bounds, truncation) only show at its highest level.
  --optimised) variant=optimised; opts=(-DCMAKE_BUILD_TYPE=Release) ;;
  # A user's machine is often busy: the display tests must hold under load.
  --busy)      busy=1 ;;
  "") ;;
  *) echo "usage: $0 [--sanitize|--tsan|--optimised|--busy [ctest options]]" >&2; exit 2 ;;
esac
[ $# -gt 0 ] && shift
if [ "$busy" = 0 ] && [ $# -gt 0 ]; then
  echo "usage: $0 [--sanitize|--tsan|--optimised|--busy [ctest options]]" >&2
  exit 2
fi
opts+=(-DKEL_WERROR=ON)

dir=build/$variant
# System libraries are not built with the race detector: their reports are not ours.
if [ "$variant" = tsan ]; then
  export TSAN_OPTIONS="suppressions=$PWD/cmake/tsan-system.supp${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
fi
cmake -S . -B "$dir" -G Ninja "${opts[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
[ "$variant" = optimised ] && exit 0
cd "$dir"
if [ "$busy" = 1 ]; then
  loops=$((2 * $(nproc)))
  pids=()
  for _ in $(seq "$loops"); do
    (while :; do :; done) &
    pids+=($!)
  done
  trap 'kill "${pids[@]}" 2>/dev/null' EXIT
  echo "test.sh: $loops busy loops beside the suite" >&2
  start=$(date +%s)
  status=0
  ctest --output-on-failure -j"$(nproc)" --timeout 300 "$@" || status=$?
  echo "test.sh: the suite took $(($(date +%s) - start)) s under load" >&2
  exit $status
fi
# The race detector's run leaves out the screen tests that add screens, not threads
# (label screen; those labelled screen_race stay): the other two runs cover them.
skip=()
[ "$variant" = tsan ] && skip=(-LE '^screen$')
ctest --output-on-failure -j"$(nproc)" --timeout 300 "${skip[@]}"
