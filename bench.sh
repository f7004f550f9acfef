#!/usr/bin/env bash
# Installs what is missing, builds, and runs every benchmark, printing its figures.
# The benchmarks start their own X servers; their times mean most on an idle machine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

# In-process benchmarks draw nowhere; those that need X start their own servers.
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

status=0
while IFS= read -r bench; do
  echo "== ${bench##*/}"
  "$bench" || status=1
  echo
done < <(find build/bench -type f -name '*_bench' -perm -u+x | sort)
exit "$status"
