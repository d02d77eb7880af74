#!/usr/bin/env bash
# Runs a command with a TMPDIR, HOME and runtime folder of its own, made
# under the present TMPDIR and removed afterwards. When the command left
# anything in its TMPDIR, HOME or runtime folder, or a process running,
# those are named and this fails, even if the command passed: a test or
# a benchmark leaves them as it found them (the processes are ended).
# Otherwise the command's exit status is this one's.
#
#   leaves_nothing.sh <command> [arguments ...]
set -u
own=$(mktemp -d "${TMPDIR:-/tmp}/k63fresh-XXXXXX") || exit 125
trap 'rm -rf "$own"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# Its TMPDIR is open to every user, as /tmp is: a test that drops to
# another user still reaches its files there.
chmod 0755 "$own" && mkdir -m 1777 "$own/tmp" && mkdir -m 0700 "$own/home" "$own/runtime" || exit 125

# The XDG folders of settings, caches and data follow HOME.
env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME \
  TMPDIR="$own/tmp" HOME="$own/home" XDG_RUNTIME_DIR="$own/runtime" "$@"
status=$?

# A process the command started carries the folders in its environment
# (as its own, or inherited from the test program that made its private
# folder here); one still running was left by the command.
running=()
for environ in $(grep -lzs -e "^TMPDIR=$own/" -e "^HOME=$own/" -e "^XDG_RUNTIME_DIR=$own/" /proc/[0-9]*/environ); do
  pid=${environ#/proc/}
  running+=("${pid%/environ}")
done
if [ "${#running[@]}" -gt 0 ]; then
  echo "$* left processes running (they are ended now):" >&2
  ps -o pid=,args= -p "${running[*]}" >&2
  kill -KILL "${running[@]}" 2>/dev/null
  [ "$status" -ne 0 ] || status=1
fi

left=$(cd "$own" && find tmp home runtime -mindepth 1 -maxdepth 3 | sort |
  sed -e 's|^tmp/|TMPDIR/|' -e 's|^home/|HOME/|' -e 's|^runtime/|XDG_RUNTIME_DIR/|')
if [ -n "$left" ]; then
  echo "$* left files behind (each folder's first entries):" >&2
  echo "$left" | head -n 40 >&2
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
