#!/usr/bin/env bash
# leaves_nothing.sh fails, naming them, when its command leaves a
# process running or a file in its runtime folder, and passes a command
# that leaves nothing.
#
#   litter.sh <leaves_nothing.sh>
set -u
leaves_nothing=$1
own=$(mktemp -d "${TMPDIR:-/tmp}/k63litter-XXXXXX") || exit 125
trap 'rm -rf "$own"' EXIT
status=0
# What the command does | what the check must name ("" where it passes).
while IFS='|' read -r does named; do
  bash "$leaves_nothing" sh -c "$does" </dev/null >"$own/output" 2>&1
  ended=$?
  if [ -z "$named" ] && [ "$ended" -ne 0 ]; then
    echo "'$does' left nothing, yet the check failed ($ended):" >&2
    cat "$own/output" >&2
    status=1
  elif [ -n "$named" ] && { [ "$ended" -eq 0 ] || ! grep -qF -- "$named" "$own/output"; }; then
    echo "'$does' left $named, yet the check ended with $ended and said:" >&2
    cat "$own/output" >&2
    status=1
  fi
done <<'COMMANDS'
sleep 600 & exit 0|sleep 600
touch "$XDG_RUNTIME_DIR/left-here"|XDG_RUNTIME_DIR/left-here
touch "$TMPDIR/made" && rm "$TMPDIR/made"|
COMMANDS
exit "$status"
