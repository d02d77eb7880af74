#!/usr/bin/env bash
# A run of on_display.sh whose X server misses the first stop, as a
# server that is just going to sleep when the stop comes in can, still
# ends, and takes the server with it (leaves_nothing.sh around this
# checks the run's folder and that no server is left running).
#
#   missed_stop.sh <on_display.sh>
set -u
on_display=$1
own=$(mktemp -d "${TMPDIR:-/tmp}/k63missed-XXXXXX") || exit 125
trap 'rm -rf "$own"' EXIT
server=$(command -v Xvfb) || { echo "Xvfb is not installed" >&2; exit 125; }

# An Xvfb that lets the first stop pass and ends the real server on the
# next one.
mkdir "$own/bin"
cat >"$own/bin/Xvfb" <<SERVER
#!/usr/bin/env bash
told=""
trap '[ -n "\$told" ] && kill "\$server"; told=yes' TERM
"$server" "\$@" &
server=\$!
while kill -0 "\$server" 2>/dev/null; do
  wait "\$server"
done
SERVER
chmod +x "$own/bin/Xvfb"

PATH="$own/bin:$PATH" timeout 30 bash "$on_display" true </dev/null
ended=$?
if [ "$ended" -eq 124 ]; then
  echo "the run did not end within 30 s once its X server had missed the first stop" >&2
  exit 1
fi
exit "$ended"
