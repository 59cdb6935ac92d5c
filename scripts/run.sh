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
  echo "The client program $client was not built." >&2
  exit 1
fi
exec "$client" "$@"
