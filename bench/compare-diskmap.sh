#!/usr/bin/env bash
# The Disk Map's load of a generated, warm tree beside `gdu -n -s` and
# `du -sB1` of the same tree, one run of each per round. Prints the tiles'
# total, the median times and their ratios, and the longest time the main
# thread was kept from its events during a load (beside the same with nothing
# loading: what the machine itself costs it). Checks that the tiles add up to the allocated bytes of
# the regular files below each child (hard links once per child, counted by
# find), that the load takes at most half of gdu's time, and that the main
# thread never waited more than 16 ms.
# Then the same rounds of the Disk Map and gdu with every core kept busy by a
# loop at normal priority, where the load must take at most twice gdu's time:
# the user is waiting for the map, so it must not yield to everything else.
#
#   bench/compare-diskmap.sh <build-dir> [tree-dir]
#
# KELVO_BENCH_ENTRIES  entries of the tree (default 1000000)
# KELVO_BENCH_RUNS     runs per tool, the median is kept (default 5)
# KELVO_BENCH_BUSY     0 leaves out the rounds on a busy machine (default 1)
# The tree goes to $TMPDIR or /tmp unless a folder is given; never into the repository.
set -euo pipefail

source "$(dirname "$0")/lib.sh"
entries=${KELVO_BENCH_ENTRIES:-1000000}
bench_setup "compare-diskmap.sh <build-dir> [tree-dir]" "${1:-}" "${TMPDIR:-/tmp}/kelvo-bench-tree-$entries" "${2:-}"
need_tools du gdu find

"$build/bench/gen_tree" "$tree" --entries "$entries"

# Warm the caches once with each tool.
du -sB1 "$tree" >/dev/null
gdu -n -s "$tree" >/dev/null
"$build/bench/diskmap" "$tree" --runs 1 >/dev/null

# Round by round, one run of each tool, so that a machine busy with other work
# weighs on all three alike; medians of the rounds, the longest main-thread waits.
key() { sed -n "s/^$1=//p" <<<"$2"; }
kelvo_us=() du_us=() gdu_us=()
stall=0 idle_stall=0 load_call=0
for ((r = 0; r < runs; r++)); do
    ours=$("$build/bench/diskmap" "$tree" --runs 1)
    kelvo_us+=("$(awk -v s="$(key seconds "$ours")" 'BEGIN { printf "%d", s * 1e6 }')")
    stall=$(awk -v a="$stall" -v b="$(key stall_ms "$ours")" 'BEGIN { print (b > a ? b : a) }')
    idle_stall=$(awk -v a="$idle_stall" -v b="$(key idle_stall_ms "$ours")" 'BEGIN { print (b > a ? b : a) }')
    load_call=$(awk -v a="$load_call" -v b="$(key load_call_ms "$ours")" 'BEGIN { print (b > a ? b : a) }')
    gdu_us+=("$(time_once_us gdu -n -s "$tree")")
    du_us+=("$(time_once_us du -sB1 "$tree")")
done
tiles=$(key tiles "$ours")
total=$(key total "$ours")
kelvo_s=$(printf '%s\n' "${kelvo_us[@]}" | median_seconds)
gdu_s=$(printf '%s\n' "${gdu_us[@]}" | median_seconds)
du_s=$(printf '%s\n' "${du_us[@]}" | median_seconds)

# What the tiles must add up to: per child, each regular file's blocks once.
expected=0
shopt -s nullglob dotglob
for child in "$tree"/*; do
    bytes=$(find "$child" -type f -printf '%D %i %b\n' | sort -u | awk '{s += $3 * 512} END {printf "%d", s}')
    expected=$((expected + bytes))
done
shopt -u nullglob dotglob

printf 'tree %s: %s entries; median of %s runs; %s cores\n' "$tree" "$entries" "$runs" "$(nproc)"
printf '%-26s %16s %10s %14s\n' tool "total bytes" seconds "kelvo faster"
printf '%-26s %16s %10s %14s\n' "kelvo Disk Map load" "$total" "$kelvo_s" "($tiles tiles)"
printf '%-26s %16s %10s %13sx\n' "du -sB1" "$(du -sB1 "$tree" | cut -f1)" "$du_s" "$(ratio "$du_s" "$kelvo_s")"
printf '%-26s %16s %10s %13sx\n' "gdu -n -s" "-" "$gdu_s" "$(ratio "$gdu_s" "$kelvo_s")"
printf 'main thread: longest wait %s ms during a load (%s ms with nothing loading); load() call %s ms\n' \
    "$stall" "$idle_stall" "$load_call"
stall_goal=$(awk -v s="$stall" 'BEGIN { print (s <= 16 ? "met" : "MISSED") }')
echo "goal idle load <= half of gdu's time: $(goal "$(ratio "$gdu_s" "$kelvo_s")" 2); goal main thread <= 16 ms: $stall_goal"

# Every core busy at normal priority: one loop per core, stopped on any exit.
busy_pids=()
stop_busy() { [ ${#busy_pids[@]} -eq 0 ] || kill "${busy_pids[@]}" 2>/dev/null || true; busy_pids=(); }
trap stop_busy EXIT
if [ "${KELVO_BENCH_BUSY:-1}" != 0 ]; then
    for ((c = 0; c < $(nproc); c++)); do
        bash -c 'while :; do :; done' &
        busy_pids+=($!)
    done
    sleep 1
    busy_kelvo_us=() busy_gdu_us=()
    for ((r = 0; r < runs; r++)); do
        ours=$("$build/bench/diskmap" "$tree" --runs 1)
        busy_kelvo_us+=("$(awk -v s="$(key seconds "$ours")" 'BEGIN { printf "%d", s * 1e6 }')")
        busy_gdu_us+=("$(time_once_us gdu -n -s "$tree")")
    done
    stop_busy
    busy_kelvo_s=$(printf '%s\n' "${busy_kelvo_us[@]}" | median_seconds)
    busy_gdu_s=$(printf '%s\n' "${busy_gdu_us[@]}" | median_seconds)
    printf 'every core busy (%s loops at normal priority): Disk Map load %s s, gdu -n -s %s s, kelvo faster %sx\n' \
        "$(nproc)" "$busy_kelvo_s" "$busy_gdu_s" "$(ratio "$busy_gdu_s" "$busy_kelvo_s")"
    echo "goal busy load <= 2x gdu's time: $(goal "$(ratio "$busy_gdu_s" "$busy_kelvo_s")" 0.5)"
fi

status=0
if [ "$total" = "$expected" ]; then
    echo "totals: the tiles add up to the children's files ($expected)"
else
    echo "totals: the tiles ($total) DIFFER from the children's files ($expected)"
    status=1
fi
exit $status
