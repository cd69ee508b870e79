#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command under openbox on the X server of $DISPLAY: connects a client
# of its own once the server answers, starts the window manager, waits until
# it manages the screen (its _NET_SUPPORTING_WM_CHECK window is up), runs the
# command with MORVANE_WM=openbox and stops openbox again. An openbox that
# ends before it manages the screen is started once more.
# The command's exit status is the script's.
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
for tool in openbox xprop stdbuf; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed (tools/deps.sh installs it)" >&2
    exit 1
  fi
done

dir=$(mktemp -d)
openbox_pid=
holder_pid=
cleanup() {
  for pid in "$openbox_pid" "$holder_pid"; do
    if [ -n "$pid" ]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$dir"
}
trap cleanup EXIT

# Polls up to 20 s, every 50 ms.
tries=400

# An X server resets itself when its last client leaves, and a client that
# connects while it does cannot open the display: an openbox connecting just
# after another client left (a probe that polled for the window manager)
# ended at once, in about one start in seven on a screen of 3840 x 2160.
# Besides, xvfb-run -a starts the command before its
# server answers when the display number it tried first was taken meanwhile
# (another xvfb-run at the same moment). So a client of the script's own
# connects first, retried until the server answers, and holds the server
# until openbox manages the screen.
hold_server() {
  for _ in $(seq "$tries"); do
    # It prints the root's property once it is connected, and only then.
    stdbuf -oL xprop -root -spy _NET_SUPPORTING_WM_CHECK >"$dir/held" 2>"$dir/held.err" &
    holder_pid=$!
    for _ in $(seq 20); do
      if [ -s "$dir/held" ] && kill -0 "$holder_pid" 2>/dev/null; then
        return 0
      fi
      kill -0 "$holder_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill "$holder_pid" 2>/dev/null || true
    wait "$holder_pid" 2>/dev/null || true
    holder_pid=
    sleep 0.05
  done
  return 1
}
release_server() {
  kill "$holder_pid" 2>/dev/null || true
  wait "$holder_pid" 2>/dev/null || true
  holder_pid=
}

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

if ! hold_server; then
  echo "the X server of DISPLAY=${DISPLAY:-} does not answer:" >&2
  cat "$dir/held.err" >&2
  exit 1
fi
start_openbox
if ! openbox_manages && [ -z "$openbox_pid" ]; then
  echo "openbox ended before it managed the screen; starting it once more:" >&2
  cat "$dir/openbox.log" >&2
  [ -n "$holder_pid" ] && kill -0 "$holder_pid" 2>/dev/null || hold_server || true
  start_openbox
  openbox_manages || true
fi
if ! manages_screen; then
  echo "openbox did not take over the screen:" >&2
  cat "$dir/openbox.log" >&2
  exit 1
fi
# Openbox is a client now: the server no longer resets.
release_server

status=0
MORVANE_WM=openbox "$@" || status=$?
exit "$status"
