#!/usr/bin/env bash
# Runs a command on an X display of its own (Xvfb, 1280x900): bare, or
# under the window manager that K63_WINDOW_MANAGER names (openbox), as a
# desktop user runs the suite. The command's exit status is this one's;
# 125 where no display (or no manager that was asked for) came up.
#
#   on_display.sh <command> [arguments ...]
#
# The server takes a free display number itself and names it once it
# accepts clients, so that runs started at once never race for one.
# Only clients holding this run's cookie get in (an Xauthority file of
# the run's own), and only through the local socket (-nolisten tcp):
# other programs on the machine stay off the test's windows.
set -u
if [ "$#" -eq 0 ]; then
  echo "usage: on_display.sh <command> [arguments ...]" >&2
  exit 2
fi

# A process as this run notes it: its number and when it started
# (since), as a number alone may name another process later. Builtins
# only, no command substitution: a stop may come in while it runs.
noted() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  # The fields after the command's name; the 22nd, when it started, is
  # the 20th of them.
  set -- ${stat##*) }
  since=${20}
}
note() {
  local since=""
  noted "$1"
  echo "$1 $since" >>"$own/started"
}
# None of the processes a run noted in its folder still runs.
all_ended() {
  local pid noted_since since
  while read -r pid noted_since; do
    since=""
    noted "$pid" && [ "$since" = "$noted_since" ] && return 1
  done <"$1/started"
  return 0
}

# A window manager runs on $DISPLAY: the root window names its check
# window, and that window names itself.
manager_runs() {
  local check own_check
  check=$(xprop -root -notype 32x ' $0\n' _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
  check=${check##* }
  [ "${check#0x}" != "$check" ] || return 1
  own_check=$(xprop -id "$check" -notype 32x ' $0\n' _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
  [ "${own_check##* }" = "$check" ]
}

# What a run's server left in /tmp once it has ended: its socket, while
# it is still the one the run noted (a new server of that number makes a
# new one), and a lock file (where the server keeps one) that names it
# while no process of that number runs. A server started meanwhile could
# lose its new socket: runs start their servers under a shared hold of
# /tmp (see below), and these files go under a hold of their own. The
# hold is on /tmp itself, which every run can open, so it leaves no file.
clear_server_files() {
  local number socket server lock
  read -r number socket server 2>/dev/null <"$1/display" || return 0
  {
    flock -x 9
    if [ "$(stat -c %i:%.9Z "/tmp/.X11-unix/X$number" 2>/dev/null)" = "$socket" ]; then
      rm -f "/tmp/.X11-unix/X$number"
    fi
    lock=/tmp/.X$number-lock
    if [ -O "$lock" ] && [ "$(tr -d ' \n' 2>/dev/null <"$lock")" = "$server" ] && ! kill -0 "$server" 2>/dev/null; then
      rm -f "$lock"
    fi
  } 9</tmp
}
# A run stopped by SIGKILL (as a time bound stops a test's whole tree)
# cannot clean up: its folder stays, and its server's files in /tmp. Each
# run removes those of earlier runs of its own that have ended: none of
# the processes they noted runs, and none holds their lock (a run and all
# it starts hold it for their lives). Only the lock tells across PID
# namespaces, where a noted number names no process or another one; a run
# of an earlier script kept none. The lock is held while the folder goes,
# so that a run clearing at the same time leaves it. A folder whose list
# names no process yet is a run starting at this moment, between making
# the list and writing its first line.
clear_run() {
  clear_server_files "$1"
  rm -rf "$1"
}
clear_killed_runs() {
  local folder
  for folder in "${TMPDIR:-/tmp}"/k63display-*; do
    [ -O "$folder" ] && [ -s "$folder/started" ] && all_ended "$folder" || continue
    if [ -e "$folder/lock" ]; then
      { flock -n -x 8 && clear_run "$folder"; } 2>/dev/null 8<"$folder/lock"
    else
      clear_run "$folder"
    fi
  done
}
clear_killed_runs

own=$(mktemp -d "${TMPDIR:-/tmp}/k63display-XXXXXX") || exit 125
# Taken before the first process is noted: the run is never seen ended
# without it. Every process started below inherits it.
exec {held}>"$own/lock" && flock -x "$held" || exit 125
note "$$"
server=""
manager=""

# Ended, stopped or failed, everything this script started (the server,
# the manager, the command) ends, newest first, and is waited for: the
# server removes its lock file and socket in /tmp as it ends. Then this
# run's own files go. The shell's own list of jobs names them, as a stop
# may come in right after a start, before the next line has noted the
# started one: a command left running so would hold the caller's output
# open until it ended.
stop() {
  # One already gone is not waited for: the shell may have collected it
  # unnoticed while a stop came in, and a wait for it would never end.
  kill "$1" 2>/dev/null || return 0
  # The X server can miss a stop that comes in just as it goes to sleep
  # and sleep on, so it is told again until it has ended; one that has
  # not ended after 10 s is killed.
  local tries=0
  while kill -0 "$1" 2>/dev/null; do
    if [ "$tries" -eq 200 ]; then
      echo "on_display.sh: $(ps -o comm= -p "$1") did not end when told to; it was killed" >&2
      kill -KILL "$1" 2>/dev/null
      break
    fi
    sleep 0.05
    kill "$1" 2>/dev/null
    tries=$((tries + 1))
  done
  wait "$1" 2>/dev/null
}
finish() {
  trap '' HUP INT TERM
  local started job
  started=$(jobs -p | tac)
  for job in $started; do
    stop "$job"
  done
  # A server that had to be killed could not remove its own files.
  clear_server_files "$own"
  rm -rf "$own"
}
trap finish EXIT
# A signal ignored where a shell starts cannot be caught there (as a
# script's `cmd &` leaves SIGINT): such a stop is named, as it will not
# end this run.
for signal in HUP INT TERM; do
  if [ -n "$(trap -p "$signal")" ]; then
    echo "on_display.sh: SIG$signal was ignored where this run started; it does not stop the run" >&2
  fi
done
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The number is not known before the server has taken one, so the cookie
# is for any display (family and number left open); the hex name is
# MIT-MAGIC-COOKIE-1.
cookie=$(mcookie) || exit 125
touch "$own/Xauthority" || exit 125
echo "ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 $cookie" |
  xauth -q -f "$own/Xauthority" nmerge - || exit 125
mkfifo "$own/ready" || exit 125
# -noreset: by default the server starts afresh whenever its last client
# leaves, and a client connecting meanwhile is refused ("unable to open
# display"), as a manager started right after the check below was now
# and then. It would also drop what a client left on the root window.
number=""
{
  flock -s 9
  Xvfb -noreset -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -auth "$own/Xauthority" \
    3>"$own/ready" >"$own/server.log" 2>&1 9<&- &
  server=$!
  note "$server"
  read -r number <"$own/ready"
  # What a killed run leaves, for the next run to remove.
  echo "$number $(stat -c %i:%.9Z "/tmp/.X11-unix/X$number" 2>/dev/null || echo none) $server" >"$own/display"
} 9</tmp
if [ -z "$number" ]; then
  echo "the X display did not start:" >&2
  cat "$own/server.log" >&2
  exit 125
fi
export DISPLAY=":$number" XAUTHORITY="$own/Xauthority"
# On a loaded machine a server that has named its display may not take
# clients yet: the manager and the command start once it does.
for _ in $(seq 1 400); do
  xprop -root -len 0 >/dev/null 2>&1 && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "the X display ended as it started:" >&2
    cat "$own/server.log" >&2
    exit 125
  fi
  sleep 0.05
done

if [ -n "${K63_WINDOW_MANAGER:-}" ]; then
  # The manager's own files (its log, its session, the folders its
  # message bus makes in the runtime folder) go to this run's folder, not
  # to the user's.
  mkdir -m 0700 "$own/manager" || exit 125
  XDG_CACHE_HOME="$own/manager" XDG_CONFIG_HOME="$own/manager" XDG_DATA_HOME="$own/manager" \
    XDG_RUNTIME_DIR="$own/manager" \
    "$K63_WINDOW_MANAGER" >"$own/manager.log" 2>&1 &
  manager=$!
  note "$manager"
  # It has taken the display once it names its check window on the root
  # window and that window names itself (the desktop conventions' test:
  # a name on the root alone may be left by a manager that has gone). A
  # run asked for a manager never goes on without one: the command would
  # pass bare what it was to show under one. Two busy loops on its cores
  # keep openbox 3-5 s on a loaded machine, and xfwm4 (4 s alone) up to
  # 140 s: the bound leaves a little more than that
  # (K63_WINDOW_MANAGER_BOUND: seconds to wait).
  bound=${K63_WINDOW_MANAGER_BOUND:-180}
  started=$SECONDS
  until manager_runs; do
    if ! kill -0 "$manager" 2>/dev/null; then
      echo "the window manager $K63_WINDOW_MANAGER ended as it started:" >&2
      cat "$own/manager.log" >&2
      exit 125
    fi
    if [ $((SECONDS - started)) -ge "$bound" ]; then
      echo "the window manager $K63_WINDOW_MANAGER did not take the display within $bound s:" >&2
      cat "$own/manager.log" >&2
      exit 125
    fi
    sleep 0.05
  done
fi

# The command runs beside this script, so that a stop reaches this
# script at once and ends the command with the display; it keeps the
# standard input and the interrupt keys of a command run in front.
# (One group, read whole before it runs: the command may stop this
# script at once, and bash reading on meanwhile can fail the stop's trap.)
{
  ( trap - INT QUIT; exec "$@" ) <&0 &
  note "$!"
  wait "$!"
  exit "$?"
}
