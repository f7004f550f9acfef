#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the unit tests, then
# the end-to-end tests of the real programs under their own X servers.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

status=0
QT_QPA_PLATFORM=offscreen ctest --test-dir build -L unit -j "$(nproc)" --output-on-failure || status=1
if ctest --test-dir build -L x11 -N | grep -q "Total Tests: [1-9]"; then
  ctest --test-dir build -L x11 -j "$(nproc)" --output-on-failure || status=1
fi
exit "$status"
