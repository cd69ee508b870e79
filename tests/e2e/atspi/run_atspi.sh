#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the game on a desktop's accessibility bus and reads it as a screen
# reader would: a session bus of its own (dbus-run-session), the bus
# launcher of at-spi2-core, which that bus starts on demand, and the game
# with Qt's bridge switched on. Run under an X server (xvfb-run), with
# MORVANE_EXE naming the program; the reader's exit status is the script's.
# With MORVANE_ATSPI_LANGUAGE (de, fr, es) the game runs in that language
# (LANGUAGE) and is handed a photo that is not there, which it refuses in
# its error box.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${MORVANE_ATSPI_INNER:-}" ]; then
  exec env MORVANE_ATSPI_INNER=1 dbus-run-session -- "$0" "$@"
fi

launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  if [ -x "$candidate" ]; then
    launcher=$candidate
    break
  fi
done
if [ -z "$launcher" ]; then
  echo "at-spi-bus-launcher not found (tools/deps.sh installs at-spi2-core)" >&2
  exit 1
fi

dir=$(mktemp -d)
launcher_pid=
game_pid=
cleanup() {
  for pid in $game_pid $launcher_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$dir"
}
trap cleanup EXIT

# The accessibility bus switched on, as a desktop with a screen reader has it.
"$launcher" --launch-immediately >"$dir/launcher.log" 2>&1 &
launcher_pid=$!

mkdir -p "$dir/AppData"
language=${MORVANE_ATSPI_LANGUAGE:-}
game=("$MORVANE_EXE")
if [ -n "$language" ]; then
  game+=("$dir/Not here.jpg")
fi
(cd "$dir" && export AppData="$dir/AppData" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
  ${language:+LANGUAGE=$language} && exec "${game[@]}" >"$dir/game.log" 2>&1) &
game_pid=$!

status=0
# The Debian python that python3-pyatspi installs for, whatever python3 is first on the PATH.
/usr/bin/python3 "$here/read_tree.py" "$game_pid" $language || status=$?
if [ "$status" -ne 0 ]; then
  echo "--- the game's output" >&2
  cat "$dir/game.log" >&2 || true
fi
exit "$status"
