#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The peak memory of the real program stepping through 48 MP photos, beside
# the same steps through 640 x 480 photos: the difference is what the large
# photos cost. Run by hand, from the top of the repository (not in CI):
#
#   bench/real_memory.sh [PROGRAM] [BENCH]
#
# PROGRAM is the game (build/app/morvane when not given), BENCH the
# benchmark program that makes the photos and the settings files
# (build-bench/bench/morvane_bench, else build/bench/morvane_bench). The
# photos come from the benchmark's work directory (MORVANE_BENCH_WORK,
# /tmp/morvane-bench by default), five names each, linked into a scratch
# directory that also holds the game's HOME and data directory.
#
# Each run starts the game under Xvfb (1920 x 1080 x 24) on a fresh data
# directory whose settings point at one folder, waits for its window, steps
# with the arrow keys the game uses in setup (Right: next photo, Left: the
# previous one) five times forward and twice back, and reads VmHWM from
# /proc/PID/status. Needs Xvfb and xdotool.

set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/app/morvane}
bench=${2:-}
if [ -z "$bench" ]; then
    for candidate in "$root/build-bench/bench/morvane_bench" "$root/build/bench/morvane_bench"; do
        if [ -x "$candidate" ]; then
            bench=$candidate
            break
        fi
    done
fi
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }
[ -n "$bench" ] && [ -x "$bench" ] || { echo "no benchmark program found; give it as the second argument" >&2; exit 2; }
for tool in Xvfb xdotool; do
    command -v "$tool" > /dev/null || { echo "$tool is needed" >&2; exit 2; }
done

work=${MORVANE_BENCH_WORK:-/tmp/morvane-bench}
scratch=$(mktemp -d /tmp/morvane-real-memory.XXXXXX)
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2> /dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# The photos (48 MP and 640 x 480, five names each) and a settings file for
# each folder; the benchmark prints each folder with its photo's size.
declare -A photo_bytes
while read -r folder bytes; do
    photo_bytes[$(basename "$folder")]=$bytes
done < <(QT_QPA_PLATFORM=offscreen "$bench" --work "$work" --prepare-real-memory "$scratch" | grep '^/')

# An X server of the size the targets assume.
exec 3> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp > "$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
display=:$(head -n1 "$scratch/display")

# Starts the game on the folder of photos `width` pixels wide, steps
# through them and prints its peak memory in kB.
peak_kb() {
    local width=$1 home=$scratch/home-$1
    mkdir -p "$home"
    env -u AppData -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR DISPLAY="$display" HOME="$home" \
        XDG_DATA_HOME="$scratch/data-$width" XDG_CONFIG_HOME="$home/.config" \
        "$program" > "$scratch/game-$width.log" 2>&1 &
    game_pid=$!
    local window=
    for _ in $(seq 300); do
        window=$(DISPLAY=$display xdotool search --onlyvisible --name "Found" 2> /dev/null | head -n1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "the game's window did not show (see $scratch/game-$width.log)" >&2; exit 1; }
    # The first photo and its neighbours' background decodes.
    sleep 3
    DISPLAY=$display xdotool windowfocus "$window"
    sleep 0.3
    for key in Right Right Right Right Right Left Left; do
        DISPLAY=$display xdotool key "$key"
        sleep 2
    done
    kill -0 "$game_pid" 2> /dev/null || { echo "the game ended early (see $scratch/game-$width.log)" >&2; exit 1; }
    awk '/^VmHWM:/ { print $2 }' "/proc/$game_pid/status"
    kill "$game_pid"
    wait "$game_pid" 2> /dev/null || true
    game_pid=
}

large=$(peak_kb 8000)
small=$(peak_kb 640)
file=${photo_bytes[photos-8000]}
awk -v large="$large" -v small="$small" -v file="$file" 'BEGIN {
    mb = 1024 * 1024
    rise = (large - small) * 1024 / mb
    target = file / mb + 4 * 1920 * 1080 * 4 / mb + 50
    printf "Peak memory (VmHWM) of the game stepping through five photos under Xvfb 1920x1080x24 (MB = 2^20 bytes)\n"
    printf "%-24s %10s\n", "photos", "VmHWM MB"
    printf "%-24s %10.1f\n", "48 MP (8000 x 6000)", large / 1024
    printf "%-24s %10.1f\n", "640 x 480", small / 1024
    printf "difference %.1f MB; target <= %.1f MB (file %.1f MB + 4 x 1920 x 1080 x 4 bytes + 50 MB): %s\n",
           rise, target, file / mb, rise <= target ? "ok" : "MISS"
    printf "(the baseline before this work: 426 - 62 = 364 MB)\n"
}'
