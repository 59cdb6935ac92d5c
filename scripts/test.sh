#!/usr/bin/env bash
# Installs, builds and runs every test.
#   scripts/test.sh               plain build (build/release)
#   scripts/test.sh --sanitize    AddressSanitizer + UndefinedBehaviorSanitizer (build/asan)
#   scripts/test.sh --tsan        ThreadSanitizer (build/tsan)
#   scripts/test.sh --optimised   builds the Release configuration (build/optimised), runs nothing
# Warnings are errors in these builds (KEL_WERROR). Benchmarks are built but not run. The archive fuzzer is built with clang in <dir>/fuzz
# and runs for 15 seconds as a test (Fuzz/CMakeLists.txt tells how to run it longer).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

variant=release
opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
case "${1:-}" in
  --sanitize)  variant=asan; opts=(-DCMAKE_BUILD_TYPE=Debug -DKEL_SANITIZE=address) ;;
  --tsan)      variant=tsan; opts=(-DCMAKE_BUILD_TYPE=Debug -DKEL_SANITIZE=thread) ;;
  # The optimiser's own warnings (bounds, truncation) only show at its highest level.
  --optimised) variant=optimised; opts=(-DCMAKE_BUILD_TYPE=Release) ;;
  "") ;;
  *) echo "usage: $0 [--sanitize|--tsan|--optimised]" >&2; exit 2 ;;
esac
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
ctest --output-on-failure -j"$(nproc)" --timeout 300
