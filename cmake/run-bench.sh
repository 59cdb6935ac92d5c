#!/usr/bin/env bash
# Runs a bench program (or the command that starts it) with a scratch folder of its
# own as TMPDIR and TEST_TMPDIR, removed when the program succeeds: bench programs
# build their installations there and leave them behind.
set -u
scratch=$(mktemp -d "${TMPDIR:-/tmp}/bench.XXXXXX") || exit 1
TMPDIR="$scratch" TEST_TMPDIR="$scratch" "$@"
status=$?
if [ "$status" -eq 0 ]; then rm -rf "$scratch"; fi
exit "$status"
