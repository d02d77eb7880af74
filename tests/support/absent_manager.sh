#!/usr/bin/env bash
# Runs of on_display.sh asked for a window manager whose manager never
# takes the display fail with status 125 and show the manager's log,
# and their command never runs: it would pass bare what it was to show
# under a manager.
#
#   absent_manager.sh <on_display.sh>
set -u
on_display=$1
own=$(mktemp -d "${TMPDIR:-/tmp}/k63absent-XXXXXX") || exit 125
trap 'rm -rf "$own"' EXIT
status=0
# Each stand-in manager says it started, then does what its row says.
while read -r name does; do
  printf '#!/bin/sh\necho "%s started"\n%s\n' "$name" "$does" >"$own/$name"
  chmod +x "$own/$name"
  rm -f "$own/ran"
  K63_WINDOW_MANAGER="$own/$name" K63_WINDOW_MANAGER_BOUND=3 \
    bash "$on_display" touch "$own/ran" </dev/null >"$own/output" 2>&1
  ended=$?
  if [ "$ended" -ne 125 ]; then
    echo "under $name, the run ended with $ended, not 125" >&2
    status=1
  fi
  if [ -e "$own/ran" ]; then
    echo "under $name, the command ran without a manager" >&2
    status=1
  fi
  if ! grep -q "^$name started" "$own/output"; then
    echo "under $name, the failure did not show the manager's log:" >&2
    cat "$own/output" >&2
    status=1
  fi
done <<'MANAGERS'
a-manager-that-never-takes-the-display exec sleep 600
a-manager-that-names-a-gone-window-and-waits xprop -root -f _NET_SUPPORTING_WM_CHECK 32x -set _NET_SUPPORTING_WM_CHECK 0x1 && exec sleep 600
MANAGERS
exit "$status"
