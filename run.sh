#!/usr/bin/env bash
# Installs what is missing, builds the three programs (and the files they ship), and
# starts Vostrel (which starts the rest). The data (settings and clip history) lives
# in Vostrel/ of the documents folder, never inside build/.
set -euo pipefail
cd "$(dirname "$0")"
if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: no X display (DISPLAY is not set); Vostrel needs an X11 desktop." >&2
  exit 1
fi
scripts/setup.sh Vostrel Orbek pelk

# The marker beside the programs moves their data folder into the documents folder.
: > "build/bin/{72A67C62-779A-4E64-B442-4B274B928908}"

# The documents folder as the desktop names it (user-dirs.dirs), else ~/Documents.
documents="$HOME/Documents"
user_dirs="${XDG_CONFIG_HOME:-$HOME/.config}/user-dirs.dirs"
if [ -f "$user_dirs" ]; then
  named=$(sed -n 's/^XDG_DOCUMENTS_DIR="\(.*\)"$/\1/p' "$user_dirs" | tail -n 1)
  named="${named/#\$HOME/$HOME}"
  if [ -n "$named" ]; then documents="$named"; fi
fi
echo "run.sh: your settings and clip history live in ${documents%/}/Vostrel/"
exec build/bin/Vostrel "$@"
