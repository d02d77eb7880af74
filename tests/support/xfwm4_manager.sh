#!/usr/bin/env bash
# xfwm4 as a test display's window manager, as on_display.sh starts one
# (K63_WINDOW_MANAGER names this script): a manager that activates the
# windows a program shows and that minimises a dialog alone, where
# openbox takes its owner along. Without a desktop session: its settings
# store is reached over a message bus of this run's own; no compositor,
# no session manager, no accessibility bus. Told to stop, it ends all
# it started (one process group of its own) and is waited for.
set -u
export NO_AT_BRIDGE=1 GTK_A11Y=none
setsid dbus-run-session -- xfwm4 --compositor=off --sm-client-disable &
started=$!
stop() {
  trap '' TERM INT HUP
  kill -TERM -- "-$started" 2>/dev/null
  wait "$started" 2>/dev/null
  # What the bus started for the manager (its settings store) is of the
  # same group, though no longer its child; what has not ended after 10 s
  # is killed.
  local tries=0
  while kill -0 -- "-$started" 2>/dev/null; do
    if [ "$tries" -eq 200 ]; then
      kill -KILL -- "-$started" 2>/dev/null
      break
    fi
    sleep 0.05
    kill -TERM -- "-$started" 2>/dev/null
    tries=$((tries + 1))
  done
  exit 0
}
trap stop TERM INT HUP
wait "$started"
status=$?
stop
exit "$status"
