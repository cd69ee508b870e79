#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
build=${MORVANE_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_WERROR=ON
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
# MORVANE_EXPECT_ROOT=1 (.ci/run sets it) goes on to every test program
# below: a test that needs root's powers and lacks them fails instead of
# skipping.
export MORVANE_EXPECT_ROOT=${MORVANE_EXPECT_ROOT:-}
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
# Openbox's starts, one line each, for the run's log.
grep -h "openbox start" "$build/Testing/Temporary/LastTest.log" || true

# The rules, the file readers and writers, the decoder and the windows once
# more under AddressSanitizer and UndefinedBehaviorSanitizer, in a tree of
# their own: any report fails the run. -O1 with line tables keeps the build
# short and the reports readable.
asan=${MORVANE_ASAN_BUILD_DIR:-build-asan}
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all"
cmake -S . -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS="$sanitize -fno-omit-frame-pointer" -DCMAKE_EXE_LINKER_FLAGS="$sanitize"
cmake --build "$asan" -j"$(nproc)" --target core_tests files_tests jpeg_tests prefetch_tests gui_tests
(
  export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  for t in core_tests files/files_tests jpeg/jpeg_tests prefetch/prefetch_tests gui/gui_tests; do
    echo "== $t under AddressSanitizer and UndefinedBehaviorSanitizer"
    "$asan/tests/$t" --gtest_brief=1
  done
)

# The background decode, the decoder's own thread tests, Last.Bmp written
# ahead and a first look sharpened in the background once more under
# ThreadSanitizer, in a tree of its own: any
# report fails the run.
tsan=${MORVANE_TSAN_BUILD_DIR:-build-tsan}
cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
cmake --build "$tsan" -j"$(nproc)" --target prefetch_tests jpeg_tests files_tests gui_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp"
"$tsan/tests/prefetch/prefetch_tests"
# GoogleTest passes a filter that selects no test; a renamed suite must not.
run_filtered() {
  "$tsan/tests/$1" --gtest_filter="$2" | tee "$tsan/filtered.log"
  if grep -q "Running 0 tests" "$tsan/filtered.log"; then
    echo "the ThreadSanitizer run of $1 selected no test" >&2
    exit 1
  fi
}
run_filtered jpeg/jpeg_tests 'DecodeCancel.*:JpegThreads.*'
run_filtered files/files_tests 'BmpSaveAhead.*'
run_filtered gui/gui_tests 'SaveAhead.*:Loading.*Slow*:Loading.*Sharp*:Start.*Slow*:Start.AWaiting*:Start.ALargeWaiting*'
