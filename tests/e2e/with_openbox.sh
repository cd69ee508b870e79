#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command under openbox on the X server of $DISPLAY: waits until the
# server answers, starts the window manager, waits until it manages the
# screen (its _NET_SUPPORTING_WM_CHECK window is up), runs the command with
# MORVANE_WM=openbox and stops openbox again. An openbox that ends before it
# manages the screen is started once more.
# The command's exit status is the script's.
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
for tool in openbox xprop; do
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

# Polls up to 20 s, every 50 ms.
tries=400

# xvfb-run -a starts the command before its server answers when the display
# number it tried first was taken meanwhile (another xvfb-run at the same
# moment) and it moved on to the next: an openbox started then cannot open
# the display and ends at once.
server_answers=
for _ in $(seq "$tries"); do
  if xprop -root >/dev/null 2>&1; then
    server_answers=yes
    break
  fi
  sleep 0.05
done
if [ -z "$server_answers" ]; then
  echo "the X server of DISPLAY=${DISPLAY:-} does not answer" >&2
  exit 1
fi

# The window a window manager names in the root's _NET_SUPPORTING_WM_CHECK,
# and that names itself in its own, once it manages the screen.
manages_screen() {
  local root own
  root=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
  [[ $root == *"window id # "* ]] || return 1
  own=$(xprop -id "${root##*# }" _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
  [ "${own##*# }" = "${root##*# }" ]
}

# Openbox as Debian installs it: its own default configuration, without
# a user's configuration or autostart (both looked up under $dir).
start_openbox() {
  echo "--- openbox started at $(date +%T.%N)" >>"$dir/openbox.log"
  XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" XDG_DATA_HOME="$dir/data" \
    openbox --sm-disable >>"$dir/openbox.log" 2>&1 &
  openbox_pid=$!
}

# Whether openbox came to manage the screen; false as soon as it has ended.
openbox_manages() {
  for _ in $(seq "$tries"); do
    if manages_screen; then
      return 0
    fi
    if ! kill -0 "$openbox_pid" 2>/dev/null; then
      wait "$openbox_pid" 2>/dev/null || true
      openbox_pid=
      return 1
    fi
    sleep 0.05
  done
  return 1
}

start_openbox
if ! openbox_manages && [ -z "$openbox_pid" ]; then
  echo "openbox ended before it managed the screen; starting it once more:" >&2
  cat "$dir/openbox.log" >&2
  start_openbox
  openbox_manages || true
fi
if ! manages_screen; then
  echo "openbox did not take over the screen:" >&2
  cat "$dir/openbox.log" >&2
  exit 1
fi

status=0
MORVANE_WM=openbox "$@" || status=$?
exit "$status"
