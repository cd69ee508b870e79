#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command under openbox on the X server of $DISPLAY: starts the
# window manager, waits until it manages the screen, runs the command with MORVANE_WM=openbox and stops openbox again.
# The command's exit status is the script's.
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
for tool in openbox wmctrl; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed (tools/deps.sh installs it)" >&2
    exit 1
  fi
done

dir=$(mktemp -d)
openbox_pid=
cleanup() {
  if [ -n "$openbox_pid" ]; then
    kill "$openbox_pid" 2>/dev/null || true
    wait "$openbox_pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT

# Openbox as Debian installs it: its own default configuration, without
# a user's configuration or autostart (both looked up under $dir).
XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" XDG_DATA_HOME="$dir/data" \
  openbox --sm-disable >"$dir/openbox.log" 2>&1 &
openbox_pid=$!

managed=
for _ in $(seq 100); do
  if wmctrl -m >/dev/null 2>&1; then
    managed=yes
    break
  fi
  if ! kill -0 "$openbox_pid" 2>/dev/null; then
    break
  fi
  sleep 0.1
done
if [ -z "$managed" ]; then
  echo "openbox did not take over the screen:" >&2
  cat "$dir/openbox.log" >&2
  exit 1
fi

status=0
MORVANE_WM=openbox "$@" || status=$?
exit "$status"
