#!/usr/bin/env bash
# Runs a command on an X display of its own (Xvfb, 1280x900): bare, or
# under the window manager that K63_WINDOW_MANAGER names (openbox), as a
# desktop user runs the suite. The command's exit status is this one's.
#
#   on_display.sh <command> [arguments ...]
set -u
if [ "${1:-}" = "--inside" ]; then
  shift
  manager=""
  state=""
  # Stopped or not, the manager ends and its files go with it; xvfb-run
  # removes its own and stops the display when this ends.
  stop_manager() {
    if [ -n "$manager" ]; then
      kill "$manager" 2>/dev/null
      wait "$manager" 2>/dev/null
    fi
    [ -z "$state" ] || rm -rf "$state"
  }
  trap stop_manager EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
  if [ -n "${K63_WINDOW_MANAGER:-}" ]; then
    # The manager's own files (its log, its session) go to a folder of
    # this run's, not to the user's.
    state=$(mktemp -d "${TMPDIR:-/tmp}/k63wm-XXXXXX")
    XDG_CACHE_HOME="$state" XDG_CONFIG_HOME="$state" XDG_DATA_HOME="$state" \
      "$K63_WINDOW_MANAGER" >"$state/manager.log" 2>&1 &
    manager=$!
    # Ready once it names its check window on the root window.
    for _ in $(seq 1 200); do
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        break
      fi
      if ! kill -0 "$manager" 2>/dev/null; then
        echo "the window manager $K63_WINDOW_MANAGER did not start:" >&2
        cat "$state/manager.log" >&2
        exit 125
      fi
      sleep 0.05
    done
  fi
  "$@"
  exit $?
fi
exec xvfb-run -a -s "-screen 0 1280x900x24" bash "$0" --inside "$@"
