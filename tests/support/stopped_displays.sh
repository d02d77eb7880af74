#!/usr/bin/env bash
# Runs of on_display.sh stopped by a signal it can catch, as a user or
# a program stops them: each ends at once with the signal's status,
# whether its command has already ended or still runs, and takes its
# display, its manager and its command with it (leaves_nothing.sh around
# this checks their files). (A time bound kills with SIGKILL, which
# nothing catches: killed_run.sh.)
#
#   stopped_displays.sh <on_display.sh>
set -u
on_display=$1
own=$(mktemp -d "${TMPDIR:-/tmp}/k63stopped-XXXXXX") || exit 125
trap 'rm -rf "$own"' EXIT
status=0
while read -r signal expected command; do
  # The command stops the run first thing, then notes its process; its
  # output goes to a file, so that one left running fails this by name
  # instead of holding the test's output open.
  # A signal ignored where a shell starts cannot be caught there: a
  # script's `make test &` starts the suite with SIGINT ignored, and a
  # run started so rightly lets an interrupt pass, as a job in the
  # background does. Each run here starts with its signal as a run in
  # front has it. One that still goes on after the stop is named.
  rm -f "$own/command"
  timeout 60 env --default-signal="$signal" \
    bash "$on_display" sh -c "kill -$signal \$PPID; echo \$\$ >'$own/command'; $command" \
    </dev/null >"$own/output" 2>&1
  ended=$?
  if [ "$ended" -eq 124 ]; then
    echo "stopped by $signal with '$command' after the stop, the run went on for 60 s" >&2
    cat "$own/output" >&2
    status=1
  elif [ "$ended" -ne "$expected" ]; then
    echo "stopped by $signal with '$command' after the stop, it ended with $ended, not $expected:" >&2
    cat "$own/output" >&2
    status=1
  fi
  # Ended but not collected (Z) counts as ended: that is up to the
  # process that took it over.
  left=$(cat "$own/command" 2>/dev/null)
  state=$([ -n "$left" ] && ps -o stat= -p "$left")
  if [ -n "$state" ] && [ "${state#Z}" = "$state" ]; then
    echo "stopped by $signal with '$command' after the stop, the command still ran" >&2
    kill -KILL "$left"
    status=1
  fi
done <<'RUNS'
TERM 143 exit
TERM 143 exec sleep 600
HUP 129 exec sleep 600
INT 130 exec sleep 600
RUNS
exit "$status"
