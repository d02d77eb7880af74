#!/usr/bin/env bash
# Starts the editor on the bundled sample (made at build time in
# <build>/samples/: a translation document, a small memory and a small
# termbase beside it). The sample has a registry file of its own there, in
# which the memory server and the termbase server are registered (the
# termbase server set to open the sample termbase), so trying the editor leaves the user's settings
# (~/.config/k63/registry.reg) alone.
set -euo pipefail
build=${1:-build}
program="$build/editor/K63Subst"
samples="$build/samples"
if [ ! -x "$program" ] || [ ! -f "$samples/sample.duv" ]; then
  echo "The editor or its sample is not built: run 'make run' (or 'make build') first." >&2
  exit 1
fi
# By its absolute path: a file dialog may change the current folder, and
# the settings must go on being written to this one file.
export K63_REGISTRY_FILE="$(cd "$samples" && pwd)/registry.reg"
exec "$program" "-T$samples/sample.mdb" "$samples/sample.duv"
