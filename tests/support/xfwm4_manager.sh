#!/usr/bin/env bash
# xfwm4 as a test display's window manager, as on_display.sh starts one
# (K63_WINDOW_MANAGER names this script): a manager that activates the
# windows a program shows and that minimises a dialog alone, where
# openbox takes its owner along. Without a desktop session: its settings
# store is reached over a message bus of this run's own; no compositor,
# no session manager, no accessibility bus. Told to stop, it ends all
# it started (one process group of its own) and is waited for.
#
# K63_XFWM4_PREVENT_FOCUS_STEALING=1 turns its focus-stealing prevention
# on, as many of its users set it: the settings store reads it from the
# run's own configuration folder (on_display.sh sets XDG_CONFIG_HOME).
set -u
export NO_AT_BRIDGE=1 GTK_A11Y=none
if [ "${K63_XFWM4_PREVENT_FOCUS_STEALING:-0}" = 1 ]; then
  settings=${XDG_CONFIG_HOME:?no configuration folder for this run}/xfce4/xfconf/xfce-perchannel-xml
  mkdir -p "$settings" || exit 1
  cat >"$settings/xfwm4.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfwm4" version="1.0">
  <property name="general" type="empty">
    <property name="prevent_focus_stealing" type="bool" value="true"/>
  </property>
</channel>
XML
fi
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
