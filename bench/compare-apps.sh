#!/usr/bin/env bash
# Listing and identifying 500 generated AppImages and 500 ".app" bundles, as
# the Applications screen does before it publishes their names, beside
# `unsquashfs -l` run on each image. Fails when a listing takes 100 ms or more.
#
#   bench/compare-apps.sh <build-dir>
#
# KELVO_BENCH_APPS  applications of each kind (default 500)
# KELVO_BENCH_RUNS  runs, the median is kept (default 7)
set -euo pipefail
build=$(cd "${1:?usage: compare-apps.sh <build-dir>}" && pwd)
exec "$build/bench/apps" "${KELVO_BENCH_APPS:-500}" "${KELVO_BENCH_RUNS:-7}"
