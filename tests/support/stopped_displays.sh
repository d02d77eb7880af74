#!/usr/bin/env bash
# Runs of on_display.sh stopped by a signal, as a time bound or a user
# stops them: each ends at once with the signal's status, whether its
# command has already ended or still runs, and takes its display and
# manager with it (leaves_nothing.sh around this checks their files).
#
#   stopped_displays.sh <on_display.sh>
set -u
on_display=$1
status=0
while read -r signal expected command; do
  bash "$on_display" sh -c "kill -$signal \$PPID; $command" </dev/null
  ended=$?
  if [ "$ended" -ne "$expected" ]; then
    echo "stopped by $signal with '$command' after the stop, it ended with $ended, not $expected" >&2
    status=1
  fi
done <<'RUNS'
TERM 143 exit
TERM 143 exec sleep 600
HUP 129 exec sleep 600
INT 130 exec sleep 600
RUNS
exit "$status"
