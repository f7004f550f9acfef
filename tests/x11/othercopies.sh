#!/bin/bash
# Other copies of the programs elsewhere on the machine, for the end-to-end tests to
# run beside: Vostrel, Orbek and pelk copied into a folder of their own and run on an
# X server of their own. The tests must keep to their own programs all the same.
#
#   othercopies.sh start PROGRAM_FOLDER STATE_FOLDER
#   othercopies.sh stop STATE_FOLDER
#
# The state folder holds what stop needs: the copies' folder and the process ids.
# Every process runs under a time limit, so that even a run whose stop never comes
# leaves nothing behind for long; a start first stops what an earlier run left.
set -u

limit_seconds=3600

# Ends the processes of an earlier start by their ids, once each is known to be ours.
stop_copies() {
  local state=$1
  [ -f "$state/pids" ] || { rm -rf "$state"; return 0; }
  local folder
  folder=$(cat "$state/folder" 2>/dev/null)
  folder=${folder:-/no-folder-recorded}
  local pids=()
  local pid
  for pid in $(cat "$state/pids"); do
    # A recycled id of someone else's process is left alone.
    if tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -q -e "$folder" -e 'Xvfb -displayfd'; then
      pids+=("$pid")
    fi
  done
  [ ${#pids[@]} -gt 0 ] && kill -TERM "${pids[@]}" 2>/dev/null
  for _ in $(seq 100); do
    local alive=0
    for pid in "${pids[@]}"; do
      kill -0 "$pid" 2>/dev/null && alive=1
    done
    [ $alive = 0 ] && break
    sleep 0.1
  done
  for pid in "${pids[@]}"; do
    kill -KILL "$pid" 2>/dev/null
  done
  case "$folder" in /tmp/vostrel-other-copies.*) rm -rf "$folder" ;; esac
  rm -rf "$state"
}

# Waits until a window of that name is there on the display.
wait_for_window() {
  local display=$1 name=$2
  for _ in $(seq 200); do
    DISPLAY=$display xdotool search --name "$name" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "no window \"$name\" on $display" >&2
  return 1
}

# Runs a program in the background, detached from the test's output, under the limit.
run_limited() {
  local state=$1
  shift
  timeout --kill-after=10 "$limit_seconds" "$@" </dev/null >>"$state/output" 2>&1 &
  echo $! >>"$state/pids"
}

start_copies() {
  local programs=$1 state=$2
  stop_copies "$state"
  mkdir -p "$state"
  local folder
  folder=$(mktemp -d /tmp/vostrel-other-copies.XXXXXX) || return 1
  echo "$folder" >"$state/folder"
  cp "$programs/Vostrel" "$programs/Orbek" "$programs/pelk" "$folder/" || return 1
  # No first-start welcome and no online version check.
  printf '[Options]\r\nFirstTimeStart=0\r\n[HistoryBrowserOptions]\r\nAutoCheckVersion=3\r\n' >"$folder/Vostrel.ini"

  run_limited "$state" Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$state/display"
  local number=
  for _ in $(seq 100); do
    number=$(cat "$state/display" 2>/dev/null)
    [ -n "$number" ] && break
    sleep 0.1
  done
  [ -n "$number" ] || { echo "the X server did not start" >&2; return 1; }
  local display=":$number"

  export DISPLAY=$display QT_QPA_PLATFORM=xcb
  unset WAYLAND_DISPLAY
  run_limited "$state" "$folder/Orbek" -hide
  wait_for_window "$display" '^Vostrel History Browser$' || return 1
  run_limited "$state" "$folder/Vostrel"
  wait_for_window "$display" '^Vostrel$' || return 1
  run_limited "$state" "$folder/pelk"
  wait_for_window "$display" 'known Graphics Programs' || return 1
  echo "other copies run from $folder on $display"
}

case "${1:-}" in
start)
  if ! start_copies "$2" "$3"; then
    cat "$3/output" >&2 2>/dev/null
    stop_copies "$3"
    exit 1
  fi
  ;;
stop)
  stop_copies "$2"
  ;;
*)
  echo "usage: $0 start PROGRAM_FOLDER STATE_FOLDER | stop STATE_FOLDER" >&2
  exit 2
  ;;
esac
