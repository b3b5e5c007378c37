#!/usr/bin/env bash
# Runs every comparison script of bench/ in turn (bench/compare-*.sh), each given
# the build folder, and fails when any of them did.
#
#   bench/run-all.sh <build-dir>
set -uo pipefail

build=$(cd "${1:?usage: run-all.sh <build-dir>}" && pwd) || exit 2
here=$(cd "$(dirname "$0")" && pwd)
status=0
for script in "$here"/compare-*.sh; do
    [ -e "$script" ] || continue
    echo "== $(basename "$script")"
    if ! bash "$script" "$build"; then
        echo "!! $(basename "$script") failed"
        status=1
    fi
    echo
done
exit $status
