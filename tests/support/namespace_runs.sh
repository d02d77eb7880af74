#!/usr/bin/env bash
# A live run of on_display.sh and the next run with the same TMPDIR, one
# of them in a PID namespace of its own, where the numbers the other
# noted name no process or other ones: the next run leaves the live
# run's folder and its server's socket alone. Ends with 77 (skipped)
# where no PID namespace can be made.
#
#   namespace_runs.sh <on_display.sh>
set -u
on_display=$1
if ! unshare --pid --fork --mount-proc true 2>/dev/null; then
  echo "no PID namespace of its own here (unshare needs the right to make one)" >&2
  exit 77
fi
own=$(mktemp -d "${TMPDIR:-/tmp}/k63namespace-XXXXXX") || exit 125
trap 'rm -rf "$own"' EXIT
mkfifo "$own/seen" "$own/release" || exit 125
# Opened both ways, so that a run that never names its display fails the
# read below at its bound instead of holding it.
exec {seen}<>"$own/seen"

# Runs a command here or apart, in a PID namespace of its own.
run_in() {
  local where=$1
  shift
  if [ "$where" = apart ]; then
    unshare --pid --fork --mount-proc --kill-child "$@"
  else
    "$@"
  fi
}

status=0
# Where the live run runs | where the next run runs.
while read -r live next; do
  run_in "$live" bash "$on_display" sh -c 'echo "${XAUTHORITY%/*} ${DISPLAY#:}" >"$0"; read -r _ <"$1"' \
    "$own/seen" "$own/release" </dev/null 2>"$own/live.log" &
  held=$!
  folder="" number=""
  read -r -t 120 folder number <&"$seen"
  if [ -z "$number" ]; then
    echo "the live run ($live) showed no display within 120 s:" >&2
    cat "$own/live.log" >&2
    kill -KILL "$held" 2>/dev/null
    wait "$held"
    exit 1
  fi
  socket=/tmp/.X11-unix/X$number
  made=$(stat -c %i:%.9Z "$socket")

  run_in "$next" bash "$on_display" true </dev/null || status=1
  if [ ! -d "$folder" ]; then
    echo "the next run ($next) removed the folder of the live run ($live)" >&2
    status=1
  fi
  if [ "$(stat -c %i:%.9Z "$socket" 2>/dev/null)" != "$made" ]; then
    echo "the next run ($next) removed the socket $socket of the live run ($live)" >&2
    status=1
  fi
  echo >"$own/release"
  wait "$held"
done <<'RUNS'
apart here
here apart
RUNS
exit "$status"
