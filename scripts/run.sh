#!/usr/bin/env bash
# Installs, builds and starts the client.
#
#   scripts/run.sh [-- client arguments]     the sample installation and the local test server
#   scripts/run.sh -datadir /path/to/game    a real game installation (no server is started)
#
# Without -datadir: builds the sample installation (build/release/Sample), starts the
# local test server on 127.0.0.1 (Tools/TestServer), points the sample's realmlist.ktf
# at it, starts the client on the sample in a window and stops the server when the
# client exits. The sample runs with its own per-user folder (build/release/Sample/Home),
# so the player's own settings are not touched. Other arguments go to the client.
# It prints two accounts: the second is offered an update at its login (the patch
# screen); with KEL_SAMPLE_PATCH=extract the update's list asks to extract and run a
# file, which the client refuses.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

args=()
datadir=""
for arg in "$@"; do
  if [ "$arg" = "--" ] && [ ${#args[@]} -eq 0 ]; then continue; fi
  args+=("$arg")
done
for ((i = 0; i < ${#args[@]}; i++)); do
  if [ "${args[$i]}" = "-datadir" ]; then datadir="${args[$((i + 1))]:-}"; fi
done

# The client opens a window: without an X display it could only fail. A display is
# there when its X server accepts a connection (its local socket, or TCP 6000 + n).
display_reachable() {
  python3 - "$1" <<'PY' 2>/dev/null
import re, socket, sys
m = re.fullmatch(r"(?:(unix|[\w.-]*)/?)?:(\d+)(?:\.\d+)?", sys.argv[1])
if not m:
    sys.exit(1)
host, number = m.group(1) or "", int(m.group(2))
if host in ("", "unix"):
    # The abstract socket first, as the X libraries try it.
    kinds = [(socket.AF_UNIX, "\0/tmp/.X11-unix/X%d" % number), (socket.AF_UNIX, "/tmp/.X11-unix/X%d" % number)]
else:
    kinds = [(socket.AF_INET, (host, 6000 + number))]
for family, address in kinds:
    s = socket.socket(family)
    s.settimeout(5)
    try:
        s.connect(address)
        sys.exit(0)
    except OSError:
        pass
sys.exit(1)
PY
}
no_display() {
  echo "run.sh: $1: the client needs an X display." >&2
  echo "run.sh: on a machine without one, run it under a virtual X server:  xvfb-run -a scripts/run.sh ${*:2}" >&2
  exit 1
}
[ -n "${DISPLAY:-}" ] || no_display "there is no display (DISPLAY is not set)" "$@"

bash scripts/setup.sh
# After the set-up: the check needs python3.
display_reachable "$DISPLAY" || no_display "the display $DISPLAY does not answer" "$@"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
client=build/release/Client/KelClient

if [ -n "$datadir" ]; then
  cmake --build build/release -j"$(nproc)" --target KelClient
  exec "$client" "${args[@]}"
fi

cmake --build build/release -j"$(nproc)" --target KelClient SampleInstall
sample="$root/build/release/Sample"
home="$sample/Home"
logs="$sample/Logs"
mkdir -p "$logs"
server_log="$logs/test_server.log"
: >"$server_log"

# The server keeps its copies of the account data (key bindings among them) there;
# its digests at the login release the client's reads of them.
mkdir -p "$sample/ServerAccountData"
# The server ends when its standard input (this script's pipe) closes, so it cannot
# outlive the script even when the script is killed.
# A second account gets an update offered at its login (KEL_SAMPLE_PATCH=extract: the
# one whose patch list the client refuses).
patch_file="$sample/Patches/kel-patch.vek"
if [ "${KEL_SAMPLE_PATCH:-}" = "extract" ]; then patch_file="$sample/Patches/kel-patch-extract.vek"; fi
coproc SERVER { exec python3 "$root/Tools/TestServer/test_server.py" --stop-on-eof --log "$server_log" \
  --account-data "$sample/ServerAccountData" --patch-account patcher --patch-file "$patch_file" \
  --patch-name Patch --patch-piece 4096 --patch-delay 30 2>>"$server_log"; }
server_pid=$SERVER_PID
# Kept in a descriptor of its own: bash forgets the coprocess's once it has ended.
exec {server_out}<&"${SERVER[0]}"
stop_server() {
  if kill -0 "$server_pid" 2>/dev/null; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
trap stop_server EXIT

ports="" account_line=""
read -r -t 20 -u "$server_out" ports || true
read -r -t 5 -u "$server_out" account_line || true
read -r -t 5 -u "$server_out" patch_line || true
read -r login_port _ <<<"$ports"
read -r _ account _ password <<<"$account_line"
read -r _ patch_account _ patch_password <<<"${patch_line:-}"
if ! [[ "${login_port:-}" =~ ^[0-9]+$ ]] || [ -z "${password:-}" ]; then
  echo "run.sh: the test server did not start (its log: $server_log):" >&2
  cat "$server_log" >&2
  exit 1
fi
# The sample's realm list, with the port the server got.
mkdir -p "$home/.quillmar/KelClient/KTF"
sed "s/127\.0\.0\.1:[0-9]*/127.0.0.1:$login_port/" "$sample/Game/realmlist.ktf" >"$home/.quillmar/KelClient/KTF/realmlist.ktf"
cp "$sample/Game/DefaultBindings.ktf" "$home/.quillmar/KelClient/KTF/DefaultBindings.ktf"

echo "Local test server on 127.0.0.1:$login_port"
echo "  account:  $account"
echo "  password: $password"
echo "  account:  ${patch_account:-} (offered an update at login: the patch screen)"
echo "  password: ${patch_password:-}"
echo "  server log:  $server_log"
echo "  client logs: $home/.quillmar/KelClient/Logs"
status=0
HOME="$home" "$client" -datadir "$sample/Game" -windowed "${args[@]}" || status=$?
exit $status
