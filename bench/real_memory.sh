#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The memory of the real program stepping through 48 MP photos, beside the
# same steps through 640 x 480 photos: the difference is what the large
# photos cost. Run by hand, from the top of the repository (not in CI):
#
#   bench/real_memory.sh [--scale 1|2] [--wm openbox] [PROGRAM] [BENCH]
#
# PROGRAM is the game (build/app/morvane when not given), BENCH the
# benchmark program that makes the photos and the settings files
# (build-bench/bench/morvane_bench, else build/bench/morvane_bench). The
# photos come from the benchmark's work directory (MORVANE_BENCH_WORK,
# /tmp/morvane-bench by default), linked into a scratch directory that also
# holds the game's HOME and data directory.
#
# --scale 2 runs the game with QT_SCALE_FACTOR=2 on a 3840 x 2160 screen (a
# 1920 x 1080 one otherwise); --wm openbox runs it under that window manager
# (bare Xvfb otherwise).
#
# Each run starts the game on a fresh data directory whose settings point at
# one folder, waits for its window, steps with the arrow keys the game uses
# in setup (Right: next photo, Left: the previous one) five times forward
# and twice back, and after each step checks that the photo's caption in
# the panel changed (a screenshot of the panel) and waits until the game's
# background work has gone quiet (its CPU time holds still). Then it reads
# VmHWM (the peak) and VmRSS (what is held) from /proc/PID/status. A third
# run steps through three 48 MP photos into five small ones: what it holds
# at the end must come back down to what the small photos alone hold.
# Needs Xvfb, xdotool and ImageMagick's import (and openbox for --wm).

set -euo pipefail

scale=1
wm=
while [ $# -gt 0 ]; do
    case $1 in
        --scale) scale=$2; shift 2 ;;
        --wm) wm=$2; shift 2 ;;
        *) break ;;
    esac
done
case $scale in 1 | 2) ;; *) echo "--scale is 1 or 2" >&2; exit 2 ;; esac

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
for tool in Xvfb xdotool import ${wm:+$wm}; do
    command -v "$tool" > /dev/null || { echo "$tool is needed" >&2; exit 2; }
done

screen_w=$((1920 * scale))
screen_h=$((1080 * scale))
work=${MORVANE_BENCH_WORK:-/tmp/morvane-bench}
scratch=$(mktemp -d /tmp/morvane-real-memory.XXXXXX)
xvfb_pid=
wm_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2> /dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2> /dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# The photos and a settings file for each folder; the benchmark prints each
# folder with its photo's size.
declare -A photo_bytes
while read -r folder bytes; do
    photo_bytes[$(basename "$folder")]=$bytes
done < <(QT_QPA_PLATFORM=offscreen "$bench" --work "$work" --prepare-real-memory "$scratch" | grep '^/')

# An X server of the size the targets assume, and the window manager.
exec 3> "$scratch/display"
Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp > "$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
display=:$(head -n1 "$scratch/display")
if [ -n "$wm" ]; then
    DISPLAY=$display "$wm" > "$scratch/wm.log" 2>&1 &
    wm_pid=$!
    sleep 1
fi

# The process's CPU time in clock ticks (user + system, threads included).
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# Until the game has used no CPU for half a second: the step and the
# background decodes of its new neighbours are done.
wait_quiet() {
    local last now still=0
    last=$(cpu_ticks "$game_pid")
    for _ in $(seq 600); do
        sleep 0.1
        now=$(cpu_ticks "$game_pid")
        if [ "$now" = "$last" ]; then
            still=$((still + 1))
            [ "$still" -ge 5 ] && return 0
        else
            still=0
            last=$now
        fi
    done
    echo "the game did not go quiet within a minute" >&2
    exit 1
}

# A checksum of the window's control panel, where the photo's caption is.
panel_sum() {
    DISPLAY=$display import -silent -window "$1" -crop "$((300 * scale))x$((500 * scale))+0+0" rgb:- 2> /dev/null | md5sum
}

# Starts the game on one folder, steps through it and prints its peak and
# held memory in kB.
run_game() {
    local name=$1 home=$scratch/home-$1
    shift
    mkdir -p "$home"
    env -u AppData -u QT_QPA_PLATFORM DISPLAY="$display" HOME="$home" QT_SCALE_FACTOR="$scale" \
        XDG_DATA_HOME="$scratch/data-$name" XDG_CONFIG_HOME="$home/.config" \
        "$program" > "$scratch/game-$name.log" 2>&1 &
    game_pid=$!
    local window=
    for _ in $(seq 300); do
        window=$(DISPLAY=$display xdotool search --onlyvisible --name "Found" 2> /dev/null | head -n1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "the game's window did not show (see $scratch/game-$name.log)" >&2; exit 1; }
    sleep 1
    wait_quiet
    DISPLAY=$display xdotool windowactivate --sync "$window" 2> /dev/null || DISPLAY=$display xdotool windowfocus "$window"
    sleep 0.3
    local before after
    for key in "$@"; do
        before=$(panel_sum "$window")
        DISPLAY=$display xdotool key --window "$window" "$key"
        local changed=
        for _ in $(seq 150); do
            after=$(panel_sum "$window")
            [ "$after" != "$before" ] && { changed=1; break; }
            sleep 0.1
        done
        [ -n "$changed" ] || { echo "the step ($key) did not change the photo's caption in $name" >&2; exit 1; }
        wait_quiet
    done
    kill -0 "$game_pid" 2> /dev/null || { echo "the game ended early (see $scratch/game-$name.log)" >&2; exit 1; }
    awk '/^VmHWM:/ { hwm = $2 } /^VmRSS:/ { rss = $2 } END { print hwm, rss }' "/proc/$game_pid/status"
    kill "$game_pid"
    wait "$game_pid" 2> /dev/null || true
    game_pid=
}

steps="Right Right Right Right Right Left Left"
read -r large_peak large_held < <(run_game 8000 $steps)
read -r small_peak small_held < <(run_game 640 $steps)
# Into the small photos and on to the last but one: the large ones are no
# longer anyone's neighbour there (the last one's would be photo 0).
read -r mixed_peak mixed_held < <(run_game mixed Right Right Right Right Right Right)
file=${photo_bytes[photos-8000]}
awk -v lp="$large_peak" -v lh="$large_held" -v sp="$small_peak" -v sh="$small_held" -v mh="$mixed_held" \
    -v file="$file" -v sw="$screen_w" -v shh="$screen_h" -v scale="$scale" -v wm="${wm:-none}" 'BEGIN {
    mb = 1024 * 1024
    rise = (lp - sp) * 1024 / mb
    target = file / mb + 4 * sw * shh * 4 / mb + 50
    back = (mh - sh) * 1024 / mb
    printf "Memory of the game stepping through photos under Xvfb %dx%dx24, scale %d, window manager %s (MB = 2^20 bytes)\n",
           sw, shh, scale, wm
    printf "%-36s %12s %12s\n", "photos", "peak MB", "held MB"
    printf "%-36s %12.1f %12.1f\n", "48 MP (8000 x 6000)", lp / 1024, lh / 1024
    printf "%-36s %12.1f %12.1f\n", "640 x 480", sp / 1024, sh / 1024
    printf "%-36s %12s %12.1f\n", "three 48 MP, then on to 640 x 480", "-", mh / 1024
    printf "peak rise %.1f MB; target <= %.1f MB (file %.1f MB + 4 x %d x %d x 4 bytes + 50 MB): %s\n",
           rise, target, file / mb, sw, shh, rise <= target ? "ok" : "MISS"
    printf "held after leaving the 48 MP photos, above the small photos alone: %.1f MB; target <= 50 MB: %s\n",
           back, back <= 50 ? "ok" : "MISS"
}'
