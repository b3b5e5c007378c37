#!/usr/bin/env bash
# Measuring a generated, warm tree: Kelvo's FS::allocatedSize beside `du -sB1`
# and `gdu`. Prints each total and the median time of several runs, checks that
# Kelvo's du-style total (--with-dirs) equals du's, and prints the time ratios.
#
#   bench/compare-measure.sh <build-dir> [tree-dir]
#
# KELVO_BENCH_ENTRIES  entries of the tree (default 1000000)
# KELVO_BENCH_RUNS     runs per tool, the median is kept (default 5)
# The tree goes to $TMPDIR or /tmp unless a folder is given; never into the repository.
set -euo pipefail

source "$(dirname "$0")/lib.sh"
entries=${KELVO_BENCH_ENTRIES:-1000000}
bench_setup "compare-measure.sh <build-dir> [tree-dir]" "${1:-}" "${TMPDIR:-/tmp}/kelvo-bench-tree-$entries" "${2:-}"
need_tools du gdu

"$build/bench/gen_tree" "$tree" --entries "$entries"

# Warm the caches once with each tool, and take the totals from these runs.
du_bytes=$(du -sB1 "$tree" | cut -f1)
gdu_bytes=$(gdu -n -p -s --no-prefix "$tree" | awk '{print $1}')
ours=$("$build/bench/measure" "$tree" --with-dirs --runs "$runs")
kelvo_bytes=$(sed -n 's/^bytes=//p' <<<"$ours")
kelvo_s=$(sed -n 's/^seconds=//p' <<<"$ours")
kelvo_du_bytes=$(sed -n 's/^du_bytes=//p' <<<"$ours")
kelvo_du_s=$(sed -n 's/^du_seconds=//p' <<<"$ours")

du_s=$(median_time du -sB1 "$tree")
gdu_s=$(median_time gdu -n -p -s --no-prefix "$tree")
# CPU use of Kelvo's measuring: above 100% means more than one core at work.
cpu=$( { /usr/bin/time -f "%P" "$build/bench/measure" "$tree" --runs "$runs" >/dev/null; } 2>&1 | tail -1) || cpu="?"

printf 'tree %s: %s entries; median of %s runs; %s cores\n' "$tree" "$entries" "$runs" "$(nproc)"
printf '%-28s %16s %10s %12s\n' tool "total bytes" seconds "kelvo faster"
printf '%-28s %16s %10s %12s\n' "kelvo FS::allocatedSize" "$kelvo_bytes" "$kelvo_s" "(files only)"
printf '%-28s %16s %10s %12s\n' "kelvo --with-dirs" "$kelvo_du_bytes" "$kelvo_du_s" "-"
printf '%-28s %16s %10s %11sx\n' "du -sB1" "$du_bytes" "$du_s" "$(ratio "$du_s" "$kelvo_s")"
printf '%-28s %16s %10s %11sx\n' "gdu -n -s" "$gdu_bytes" "$gdu_s" "$(ratio "$gdu_s" "$kelvo_s")"
printf 'kelvo cpu use: %s\n' "$cpu"

status=0
if [ "$kelvo_du_bytes" = "$du_bytes" ]; then
    echo "totals: kelvo --with-dirs agrees with du"
else
    echo "totals: kelvo --with-dirs ($kelvo_du_bytes) DIFFERS from du ($du_bytes)"
    status=1
fi
echo "goal >= 5x du: $(goal "$(ratio "$du_s" "$kelvo_s")" 5); goal >= 2x gdu: $(goal "$(ratio "$gdu_s" "$kelvo_s")" 2)"
exit $status
