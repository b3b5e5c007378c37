#!/usr/bin/env bash
# The storage breakdown on a generated home: Kelvo's computeBreakdown (six
# category groups side by side) beside `du -sB1` of the same folders, one du
# process over all of them. Prints both totals and the median times.
#
#   bench/compare-breakdown.sh <build-dir> [home-dir]
#
# KELVO_BENCH_ENTRIES  entries in all, spread over six folders (default 600000)
# KELVO_BENCH_RUNS     runs per tool, the median is kept (default 5)
# The home goes to $TMPDIR or /tmp unless a folder is given; never into the
# repository. It uses the mac profile, whose table lies wholly inside home.
#
# Totals differ by design: Kelvo counts the allocated bytes of regular files,
# du also counts the folders' own blocks (and links and special files).
set -euo pipefail

source "$(dirname "$0")/lib.sh"
entries=${KELVO_BENCH_ENTRIES:-600000}
bench_setup "compare-breakdown.sh <build-dir> [home-dir]" "${1:-}" "${TMPDIR:-/tmp}/kelvo-bench-home-$entries" "${2:-}"
home=$tree
command -v du >/dev/null || { echo "du is missing" >&2; exit 2; }

# One generated tree in one folder of each category group of the mac table.
per=$((entries / 6))
seed=1
for folder in Pictures Movies Documents Library/Developer .npm Library/Caches; do
    mkdir -p "$home/$(dirname "$folder")"
    "$build/bench/gen_tree" "$home/$folder" --entries "$per" --seed "$seed" >/dev/null
    seed=$((seed + 1))
done

mapfile -t folders < <("$build/bench/breakdown" "$home" --list)
present=()
for f in "${folders[@]}"; do [ -e "$f" ] && present+=("$f"); done

du_bytes=$(du -csB1 "${present[@]}" | tail -1 | cut -f1)  # also warms the caches
ours=$("$build/bench/breakdown" "$home" --runs "$runs")
kelvo_bytes=$(sed -n 's/^bytes=//p' <<<"$ours")
kelvo_s=$(sed -n 's/^seconds=//p' <<<"$ours")
du_s=$(median_time du -csB1 "${present[@]}")

printf 'home %s: %s entries in 6 folders (%s of %s table folders present); median of %s runs; %s cores\n' \
    "$home" "$entries" "${#present[@]}" "${#folders[@]}" "$runs" "$(nproc)"
grep -v -e '^bytes=' -e '^seconds=' <<<"$ours" | sed 's/^/  /'
printf '%-28s %16s %10s %12s\n' tool "total bytes" seconds "kelvo faster"
printf '%-28s %16s %10s %12s\n' "kelvo computeBreakdown" "$kelvo_bytes" "$kelvo_s" "(files only)"
printf '%-28s %16s %10s %11sx\n' "du -csB1 (same folders)" "$du_bytes" "$du_s" "$(ratio "$du_s" "$kelvo_s")"
