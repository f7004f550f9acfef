#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vostrel (which starts the rest).
set -euo pipefail
cd "$(dirname "$0")"
if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: no X display (DISPLAY is not set); Vostrel needs an X11 desktop." >&2
  exit 1
fi
scripts/setup.sh
exec build/bin/Vostrel "$@"
