#!/usr/bin/env bash
# The Smart Scan's home walk on a generated, warm tree beside `gdu` (non-
# interactive) and `find -printf '%b'`, then one whole scan of the same tree
# with its peak memory.
#
#   bench/compare-walk.sh <build-dir> [tree-dir]
#
# KELVO_BENCH_ENTRIES  entries of the tree (default 1000000)
# KELVO_BENCH_RUNS     runs per tool, the median is kept (default 5)
# The walk does less than the peers on purpose (hidden items and node_modules
# are not entered) but reads every other folder of the tree, like they do.
set -euo pipefail

source "$(dirname "$0")/lib.sh"
entries=${KELVO_BENCH_ENTRIES:-1000000}
bench_setup "compare-walk.sh <build-dir> [tree-dir]" "${1:-}" "${TMPDIR:-/tmp}/kelvo-bench-tree-$entries" "${2:-}"
need_tools gdu find

"$build/bench/gen_tree" "$tree" --entries "$entries"

# Warm the caches once with each tool.
gdu -n -p -s --no-prefix "$tree" >/dev/null
find "$tree" -printf '%b\n' >/dev/null
ours=$("$build/bench/walk" "$tree" --runs "$runs")
kelvo_s=$(sed -n 's/^seconds=//p' <<<"$ours")
items=$(sed -n 's/^items=//p' <<<"$ours")
files=$(sed -n 's/^files=//p' <<<"$ours")
one=$("$build/bench/walk" "$tree" --runs 1 --threads 1)
one_s=$(sed -n 's/^seconds=//p' <<<"$one")

gdu_s=$(median_time gdu -n -p -s --no-prefix "$tree")
find_s=$(median_time find "$tree" -printf '%b\n')

printf 'tree %s: %s entries; median of %s runs; %s cores\n' "$tree" "$entries" "$runs" "$(nproc)"
printf 'kelvo walk: %s items examined, %s file candidates\n' "$items" "$files"
printf '%-28s %10s %14s\n' tool seconds "kelvo faster"
printf '%-28s %10s %14s\n' "kelvo walk" "$kelvo_s" "-"
printf '%-28s %10s %14s\n' "kelvo walk, 1 thread" "$one_s" "-"
printf '%-28s %10s %13sx\n' "gdu -n -s" "$gdu_s" "$(ratio "$gdu_s" "$kelvo_s")"
printf '%-28s %10s %13sx\n' "find -printf %b" "$find_s" "$(ratio "$find_s" "$kelvo_s")"

scan=$("$build/bench/scan" "$tree")
printf 'whole scan: %s s, peak memory %s MB (%s items examined)\n' \
    "$(sed -n 's/^seconds=//p' <<<"$scan")" "$(sed -n 's/^peak_rss_mb=//p' <<<"$scan")" \
    "$(sed -n 's/^items=//p' <<<"$scan")"

goal() { awk -v r="$1" -v g="$2" 'BEGIN { print (r > g ? "met" : "MISSED") }'; }
echo "goal faster than gdu: $(goal "$(ratio "$gdu_s" "$kelvo_s")" 1)"
echo "goal peak memory under 150 MB: $(awk -v m="$(sed -n 's/^peak_rss_mb=//p' <<<"$scan")" 'BEGIN { print (m < 150 ? "met" : "MISSED") }')"
