#!/usr/bin/env bash
# The suite as a user installs it: `cmake --install` into a folder of the
# test's own, the desktop entries and MIME types valid, nothing installed
# still pointing into the build tree, and the installed editor started
# under Xvfb on a copy of the sample: it registers the servers installed
# with it and paints its window.
set -euo pipefail
build=$(realpath "$1")
sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null

for entry in "$prefix"/share/applications/*.desktop; do
  desktop-file-validate "$entry"
done
update-mime-database "$prefix/share/mime"
for type in application/x-k63-translation:duv application/x-k63-workflow:ttd application/x-k63-termbase:tdb; do
  grep -q "${type%%:*}:\*\.${type##*:}" "$prefix/share/mime/globs2" || { echo "no MIME type for .${type##*:}"; exit 1; }
done

for program in "$prefix"/bin/K63Subst "$prefix"/bin/K63TermBase "$prefix"/lib/k63/*.so; do
  if ldd "$program" | grep -E "not found|$build" >&2; then
    echo "$program needs the build tree or a missing library" >&2
    exit 1
  fi
done

on_display="$(dirname "$(realpath "$0")")/../support/on_display.sh"
if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed: the installed editor is not started"
  exit 0
fi
export K63_REGISTRY_FILE="$work/registry.reg"
# The editor's settings, caches and runtime files, and the display's, go
# to the test's folder, not to the user's.
mkdir -m 0700 "$work/home" "$work/runtime" "$work/tmp"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
cp "$sample" "$work/sample.duv"
# The editor paints, saves a picture of its window and ends.
env QT_QPA_PLATFORM=xcb K63SUBST_EXIT_AFTER_PAINT="$work/window.png" \
  timeout 60 bash "$on_display" "$prefix/bin/K63Subst" "$work/sample.duv" >"$work/editor.log" 2>&1 ||
  { cat "$work/editor.log"; exit 1; }
[ -s "$work/window.png" ] || { echo "the installed editor showed no window"; cat "$work/editor.log"; exit 1; }
for server in K63TMObj.K63TMObj.1 K63TBaseObj.K63TBase.1 TTD.TTDObj; do
  grep -q "$server" "$K63_REGISTRY_FILE" || { echo "$server was not registered on the first start"; exit 1; }
done
grep -q "$prefix/lib/k63/libK63TM.so" "$K63_REGISTRY_FILE" || { echo "the memory server is not the installed one"; exit 1; }
