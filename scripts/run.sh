#!/usr/bin/env bash
# Starts the main program on the bundled sample, once the program exists.
set -euo pipefail
build=${1:-build}
if [ -x "$build/editor/K63Subst" ]; then
  exec "$build/editor/K63Subst" "$(dirname "$0")/../samples/sample.duv"
fi
echo "The editor program K63Subst is not built yet."
echo "Built so far (libraries and test programs) are under $build/."
echo "Once it exists, this starts: $build/editor/K63Subst samples/sample.duv"
