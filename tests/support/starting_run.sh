#!/usr/bin/env bash
# A run that has made its folder but not yet named its processes in it
# (its list of them is still empty) is no killed run: another run
# starting at that moment leaves the folder alone.
#
#   starting_run.sh <on_display.sh>
set -u
on_display=$1
folder=$(mktemp -d "${TMPDIR:-/tmp}/k63display-XXXXXX") || exit 125
trap 'rm -rf "$folder"' EXIT
: >"$folder/started"

bash "$on_display" true </dev/null
status=$?
if [ ! -d "$folder" ]; then
  echo "the run removed the folder $folder of a run that was still starting" >&2
  status=1
fi
exit "$status"
