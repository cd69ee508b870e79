#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts openbox RUNS times in a row on each screen the openbox suites use,
# each time on a fresh X server through with_openbox.sh, and plays the first
# start of the game under it: the window must come up maximized below
# openbox's title bar. Stops at the first run that fails.
# The suites themselves start openbox once per run, so a whole suite repeated
# 40 times takes hours; this repeats what made them fail (openbox not
# managing the screen) in minutes.
# Usage: openbox_starts.sh RUNS E2E_TESTS
# MORVANE_EXE, MORVANE_BUILD_DIR and MORVANE_ARTIFACTS come from ctest.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 RUNS E2E_TESTS" >&2
  exit 2
fi
runs=$1
tests=$2
here=$(cd "$(dirname "$0")" && pwd)
probe=WindowManager.TheFirstStartFillsTheMaximizedWindowBelowItsTitleBar

# The screen of e2e_wm, e2e_wm_chime and e2e_atspi, then e2e_wm_hidpi's with
# the program scaled twice.
screens=("1920x1080x24:1" "3840x2160x24:2")
for run in $(seq "$runs"); do
  for screen in "${screens[@]}"; do
    size=${screen%%:*}
    scale=${screen##*:}
    log=$(mktemp)
    if ! MORVANE_E2E_SCALE=$scale xvfb-run -a -s "-screen 0 $size -nolisten tcp" \
           "$here/with_openbox.sh" "$tests" --gtest_filter="$probe" >"$log" 2>&1 ||
       ! grep -q "1 test from 1 test suite ran" "$log"; then
      cat "$log"
      rm -f "$log"
      echo "openbox start $run of $runs on $size: FAILED"
      exit 1
    fi
    second=
    grep -q "starting it once more" "$log" && second=" (openbox started a second time)"
    rm -f "$log"
    echo "openbox start $run of $runs on $size: passed$second"
  done
done
echo "every openbox start passed, $runs in a row on each screen"
