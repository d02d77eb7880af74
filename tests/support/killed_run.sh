#!/usr/bin/env bash
# A run of on_display.sh killed with its whole process group (as a time
# bound kills a test's tree) cannot clean up after itself: the next run
# removes what it left, its folder with the cookie and its server's lock
# file and socket in /tmp (leaves_nothing.sh around this checks the
# folder).
#
#   killed_run.sh <on_display.sh>
set -u
on_display=$1
own=$(mktemp -d "${TMPDIR:-/tmp}/k63killed-XXXXXX") || exit 125
trap 'rm -rf "$own"' EXIT
mkfifo "$own/seen" || exit 125

# A run that holds a display while the killed one starts and ends
# before the next one starts: the next run then takes the holder's
# display number, lower than the killed run's, and does not make the
# killed server's socket its own.
mkfifo "$own/held" "$own/release" || exit 125
bash "$on_display" sh -c 'echo "$DISPLAY" >"$0"; read -r _ <"$1"' "$own/held" "$own/release" </dev/null 2>"$own/holder.log" &
holder=$!
read -r _ <"$own/held"

# The run, the leader of a process group of its own, names its display
# and its folder once its command runs.
setsid bash "$on_display" sh -c 'echo "${DISPLAY#:} ${XAUTHORITY%/*}" >"$0"; exec sleep 600' "$own/seen" \
  </dev/null >/dev/null 2>&1 &
run=$!
read -r number folder <"$own/seen"
if [ -z "$number" ]; then
  echo "the run to kill did not start" >&2
  exit 125
fi
# The socket as the killed server made it: a later server of that
# number makes a new one.
socket=/tmp/.X11-unix/X$number
made=$(stat -c %i:%.9Z "$socket")
lock=/tmp/.X$number-lock
server=$(tr -d ' \n' 2>/dev/null <"$lock")
{
  kill -KILL -- "-$run"
  wait "$run"
} 2>/dev/null
for _ in $(seq 1 600); do
  kill -0 -- "-$run" 2>/dev/null || break
  sleep 0.05
done
if kill -0 -- "-$run" 2>/dev/null; then
  echo "the killed run's processes did not end within 30 s" >&2
  exit 125
fi
echo >"$own/release"
wait "$holder"
if [ ! -d "$folder" ]; then
  echo "the killed run left no folder $folder to remove" >&2
  exit 125
fi

bash "$on_display" true </dev/null
status=$?
if [ -d "$folder" ]; then
  echo "the next run left the killed run's folder $folder" >&2
  status=1
fi
# What is left of the killed server goes now, by the test if the run
# did not take it.
if [ "$(stat -c %i:%.9Z "$socket" 2>/dev/null)" = "$made" ]; then
  echo "the next run left the killed server's socket $socket" >&2
  rm -f "$socket"
  status=1
fi
if [ -n "$server" ] && [ "$(tr -d ' \n' 2>/dev/null <"$lock")" = "$server" ]; then
  echo "the next run left the killed server's lock file $lock" >&2
  rm -f "$lock"
  status=1
fi
exit "$status"
