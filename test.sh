#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the unit tests, then
# the end-to-end tests of the real programs under their own X servers.
#
# With --sanitize, the same in build-sanitize/, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: a fault they find in a test or in a program a test
# started ends that process and fails the run, and the reports are printed at the end.
set -euo pipefail
cd "$(dirname "$0")"

build=build
setup=(scripts/setup.sh)
jobs=$(nproc)
excluded=()
if [ "${1:-}" = --sanitize ]; then
  build=build-sanitize
  setup+=(--sanitize)
  # An instrumented process takes about twice the processor time and far more
  # memory: half as many tests at once keep the machine as busy as the ordinary run.
  jobs=$(((jobs + 1) / 2))
  # The sanitizer's quarantine holds freed memory back for a while, so these tests of
  # memory given back cannot hold under it.
  excluded=(-E '/VisitsOfABigClip\.GiveItsMemoryBackWithinSecondsOfLeavingIt/')
  # Every instrumented process, the tests' own and the programs they start, writes a
  # report into this folder, named by the program and its process id. Leaks are not
  # looked for: the toolkit's own caches live until the end. The tests and the
  # programs may drop their rights, so anyone may write here.
  reports="$PWD/build-sanitize/sanitizer-reports"
  rm -rf "$reports"
  mkdir -p "$reports"
  chmod 1777 "$reports"
  export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:log_path=$reports/asan:log_exe_name=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan:log_exe_name=1"
fi
"${setup[@]}"

status=0
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" -L unit -j "$jobs" --output-on-failure || status=1
if ctest --test-dir "$build" -L x11 -N | grep -q "Total Tests: [1-9]"; then
  ctest --test-dir "$build" -L x11 "${excluded[@]}" -j "$jobs" --output-on-failure || status=1
fi

if [ -n "${reports:-}" ] && [ -n "$(ls -A "$reports")" ]; then
  echo "The sanitizers reported faults:"
  for report in "$reports"/*; do
    echo "==== ${report##*/}"
    cat "$report"
  done
  status=1
fi
exit "$status"
