#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang in BUILD_DIR (configuring it the first
# time) and runs each for SECONDS_EACH seconds on a fresh copy of its seed
# corpus (the generated seeds and the committed corpus/TARGET), one after the
# other. Prints each target's figures; exits non-zero when any target found
# something (its inputs are kept under BUILD_DIR/runs/TARGET/findings).
#
#     tests/fuzz/run_fuzzers.sh BUILD_DIR SECONDS_EACH [TARGET...]
#     tests/fuzz/run_fuzzers.sh --merge BUILD_DIR [TARGET...]
#
# --merge folds what the last run of each target found into its committed
# corpus: libFuzzer's -merge=1 keeps the fewest inputs that reach every
# feature of the old corpus and the run's.
#
# TARGET is settings, jpeg or bmp (all three when none is named). The
# compiler is clang++ unless MORVANE_FUZZ_CXX names another; the build uses
# MORVANE_FUZZ_JOBS jobs (2 unless set). An input that runs longer than
# MORVANE_FUZZ_TIMEOUT seconds (10 unless set) is a finding; give a loaded
# machine more, and run a timeout found again on its own before believing it.
set -euo pipefail

merge=0
if [ "${1:-}" = --merge ]; then
  merge=1
  shift
  set -- "${1:-}" 0 "${@:2}"
fi
if [ $# -lt 2 ] || [ -z "$1" ]; then
  echo "usage: $0 BUILD_DIR SECONDS_EACH [settings|jpeg|bmp ...]" >&2
  echo "       $0 --merge BUILD_DIR [settings|jpeg|bmp ...]" >&2
  exit 2
fi
build=$(realpath -m "$1")
seconds=$2
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(settings jpeg bmp)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

if [ ! -f "$build/CMakeCache.txt" ]; then
  mkdir -p "$build"
  cmake -S "$source_dir" -B "$build" -DMORVANE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="${MORVANE_FUZZ_CXX:-clang++}" >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log" >&2; exit 1; }
fi
build_targets=(make_seeds)
for t in "${targets[@]}"; do build_targets+=("fuzz_$t"); done
cmake --build "$build" -j"${MORVANE_FUZZ_JOBS:-2}" --target "${build_targets[@]}"

runs=$build/runs
# A settings input is a whole block and the sizes and clicks after it.
declare -A extra=([settings]="-max_len=4600" [jpeg]="-dict=$here/jpeg.dict" [bmp]="-dict=$here/bmp.dict")

# Leaks are findings; the symbolizer (package llvm) makes the reports readable.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

if [ "$merge" -eq 1 ]; then
  for t in "${targets[@]}"; do
    found=$runs/$t/corpus
    [ -d "$found" ] || { echo "no run of fuzz_$t to merge in $found" >&2; exit 1; }
    kept=$here/corpus/$t
    merged=$runs/$t/merged
    rm -rf "$merged"
    mkdir -p "$merged" "$kept"
    "$build/tests/fuzz/fuzz_$t" -merge=1 -timeout=10 -rss_limit_mb=2048 ${extra[$t]} \
      "$merged" "$kept" "$found" >"$runs/$t/merge.log" 2>&1 ||
      { tail -n 20 "$runs/$t/merge.log" >&2; exit 1; }
    rm -rf "$kept"
    cp -r "$merged" "$kept"
    printf 'corpus/%-8s %s files, %s\n' "$t" "$(find "$kept" -type f | wc -l)" "$(du -sh "$kept" | cut -f1)"
  done
  exit 0
fi

failed=0
for t in "${targets[@]}"; do
  dir=$runs/$t
  rm -rf "$dir"
  mkdir -p "$dir/corpus" "$dir/findings"
  "$build/tests/fuzz/make_seeds" "$dir/seeds"
  cp "$dir/seeds/$t/"* "$dir/corpus/"
  if [ -d "$here/corpus/$t" ]; then
    cp -r "$here/corpus/$t/." "$dir/corpus/"
  fi
  status=0
  # shellcheck disable=SC2086
  (cd "$dir" && "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout="${MORVANE_FUZZ_TIMEOUT:-10}" -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$dir/findings/" ${extra[$t]} "$dir/corpus") >"$dir/log" 2>&1 || status=$?

  last=$(grep -E '^#[0-9]+' "$dir/log" | tail -n 1 || true)
  runs_done=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log")
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([^ ]*\).*/\1/p' <<<"$last")
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$dir/log")
  printf 'fuzz_%-8s %s executions, %s exec/s, cov %s, ft %s, corpus %s (files/bytes), peak rss %s MB\n' \
    "$t" "${runs_done:-?}" "${speed:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "${rss:-?}"

  findings=$(find "$dir/findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | sort)
  if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
    failed=1
    echo "fuzz_$t FOUND SOMETHING (exit status $status); its log: $dir/log" >&2
    [ -z "$findings" ] || echo "$findings" >&2
    grep -E -A 30 '^==[0-9]+==|check failed|runtime error|ERROR: libFuzzer' "$dir/log" | head -n 60 >&2 || true
  fi
done
exit "$failed"
