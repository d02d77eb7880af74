#!/usr/bin/env bash
# Starts many displays at once through on_display.sh, as a parallel test
# run does, each for a client that connects to it: every one comes up,
# and each display's lock file and socket go when its run ends.
#
#   displays_at_once.sh <on_display.sh> [count]
set -u
on_display=$1
count=${2:-12}
own=$(mktemp -d "${TMPDIR:-/tmp}/k63displays-XXXXXX") || exit 125
trap 'rm -rf "$own"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# What the client saw of its display: the number, its socket (inode and
# time made, which a later socket of that number does not share) and
# the server's pid in the lock file, if the server keeps one.
client='n=${DISPLAY#*:}; n=${n%%.*}
xdpyinfo >/dev/null || exit
socket=/tmp/.X11-unix/X$n
test -S "$socket" || { echo "no socket $socket for $DISPLAY" >&2; exit 1; }
echo "$n $(stat -c %i:%.9Z "$socket") $(tr -d " " 2>/dev/null </tmp/.X$n-lock || echo none)"'

runs=()
for i in $(seq 1 "$count"); do
  bash "$on_display" sh -c "$client" >"$own/$i.seen" 2>"$own/$i.log" &
  runs+=("$!")
done

status=0
for i in $(seq 1 "$count"); do
  wait "${runs[i - 1]}"
  ended=$?
  if [ "$ended" -ne 0 ]; then
    echo "display $i of $count failed ($ended):" >&2
    cat "$own/$i.log" >&2
    status=1
  fi
done

# Another run may already hold a number again: a socket or a lock file
# of another server is not this run's.
while read -r number socket server; do
  if [ "$(stat -c %i:%.9Z "/tmp/.X11-unix/X$number" 2>/dev/null)" = "$socket" ]; then
    echo "display :$number left its socket /tmp/.X11-unix/X$number" >&2
    status=1
  fi
  if [ "$server" != none ] && [ "$(tr -d ' ' 2>/dev/null <"/tmp/.X$number-lock")" = "$server" ]; then
    echo "display :$number left its lock file /tmp/.X$number-lock" >&2
    status=1
  fi
done < <(cat "$own"/*.seen)
exit "$status"
