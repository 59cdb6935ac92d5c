#!/usr/bin/env bash
# Installs, builds and starts the client. Arguments go to the client, e.g.
#   scripts/run.sh -datadir /path/to/game
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j"$(nproc)"
client=build/release/Client/KelClient
if [ ! -x "$client" ]; then
  echo "The client's entry point is not built yet; the libraries and tests are in build/release." >&2
  exit 0
fi
exec "$client" "$@"
