#!/bin/bash
# The duplicate finder beside jdupes, rdfind and rmlint on one generated tree
# (files of at least 1,000,000 bytes): checks that all four find the same sets,
# then prints median wall times and our time as a share of each peer's.
# Goal: at most half the time of the fastest peer.
#
# Usage: bench/compare-dupes.sh <build folder>
#   KELVO_DUPES_TREE  where the tree lives (default /tmp/kelvo-dupes-tree; never the repository)
#   RUNS              timed runs per tool (default 5), after one untimed warm-up run each
#   SCALE             tree scale for gen_dupes (default 1, about 2.5 GB)
#   REGEN=1           build the tree afresh (only a folder gen_dupes made is removed)
#
# Hard links: the tools differ (rmlint reports two names of one file as a set,
# rdfind and we count them once, jdupes never pairs them), so every set is
# compared as a set of files, not names: each name is mapped to its file
# (device and inode), a file is written as its smallest name, and a set left
# with fewer than two files is not a set.
set -euo pipefail
export LC_ALL=C

BUILD=${1:?usage: compare-dupes.sh <build folder>}
BUILD=$(cd "$BUILD" && pwd)
TREE=${KELVO_DUPES_TREE:-/tmp/kelvo-dupes-tree}
RUNS=${RUNS:-5}
SCALE=${SCALE:-1}
SRC=$(cd "$(dirname "$0")/.." && pwd)
MIN=1000000

case "$TREE" in
  "$SRC"|"$SRC"/*) echo "compare-dupes: the tree must not lie in the repository" >&2; exit 2 ;;
esac

for tool in jdupes rdfind rmlint; do
  if ! command -v "$tool" >/dev/null; then
    if [ "$(id -u)" = 0 ]; then apt-get install -y "$tool" >/dev/null; else
      echo "compare-dupes: $tool is missing (apt-get install $tool)" >&2; exit 2; fi
  fi
done

cmake --build "$BUILD" -j 4 --target gen_dupes dupes > /tmp/kelvo-compare-dupes-build.log 2>&1 ||
  { cat /tmp/kelvo-compare-dupes-build.log >&2; exit 2; }

if [ "${REGEN:-0}" = 1 ] && [ -f "$TREE/.kelvo-dupes-tree" ]; then rm -rf -- "$TREE"; fi
if [ ! -f "$TREE/.kelvo-dupes-tree" ]; then
  "$BUILD/bench/gen_dupes" "$TREE" "$SCALE"
fi
TREE=$(cd "$TREE" && pwd)

WORK=$(mktemp -d /tmp/kelvo-compare-dupes.XXXXXX)
trap 'if [ "${status:-1}" = 0 ]; then rm -rf -- "$WORK"; else echo "outputs kept in $WORK" >&2; fi' EXIT

# Every name in the tree with its file, for the normaliser.
find "$TREE" -type f -printf '%D:%i\t%p\n' > "$WORK/names"

# Each tool's run; the sets go to $WORK/<tool>.out.
run_ours()   { "$BUILD/bench/dupes" "$TREE" > "$WORK/ours.out" 2>/dev/null; }
run_jdupes() { jdupes -r -q -X "size+=:$MIN" "$TREE" > "$WORK/jdupes.out" || [ $? = 1 ]; }
run_rdfind() { rdfind -dryrun true -minsize "$MIN" -outputname "$WORK/rdfind.txt" "$TREE" >/dev/null; }
run_rmlint() { rmlint -T df --size "$MIN" -o "fdupes:$WORK/rmlint.out" "$TREE" >/dev/null 2>&1 || true; }
TOOLS="ours jdupes rdfind rmlint"

# rdfind's result file to blank-line separated sets (the name is the rest of the line after field 7).
rdfind_sets() {
  awk '/^#/ { next }
       { id = $2 < 0 ? -$2 : $2; name = $0; for (i = 0; i < 7; i++) sub(/^[^ ]+ /, "", name)
         if (!(id in seen)) { order[++n] = id; seen[id] = 1 } members[id] = members[id] name "\n" }
       END { for (k = 1; k <= n; k++) printf "%s\n", members[order[k]] }' "$1"
}

# Blank-line separated sets of names to one sorted line per set of files.
normalise() {
  awk -F'\t' '
    NR == FNR { file[$2] = $1; if (!($1 in canon) || $2 < canon[$1]) canon[$1] = $2; next }
    function emit(   i, j, t, line) {
      for (i = 2; i <= m; i++) for (j = i; j > 1 && set[j] < set[j-1]; j--) { t = set[j]; set[j] = set[j-1]; set[j-1] = t }
      if (m >= 2) { line = set[1]; for (i = 2; i <= m; i++) line = line "\t" set[i]; print line }
      m = 0; delete have
    }
    /^$/ { emit(); next }
    { c = ($0 in file) ? canon[file[$0]] : "?" $0; if (!(c in have)) { have[c] = 1; set[++m] = c } }
    END { emit() }' "$WORK/names" - | sort
}

clock_ms() { echo $(( $(date +%s%N) / 1000000 )); }

echo "warming the tree and each tool..."
find "$TREE" -type f -print0 | xargs -0 cat > /dev/null
for t in $TOOLS; do "run_$t"; done

declare -A times
for r in $(seq "$RUNS"); do
  for t in $TOOLS; do
    start=$(clock_ms); "run_$t"; end=$(clock_ms)
    times[$t]="${times[$t]:-} $((end - start))"
  done
done

rdfind_sets "$WORK/rdfind.txt" > "$WORK/rdfind.out"
for t in $TOOLS; do normalise < "$WORK/$t.out" > "$WORK/$t.sets"; done

status=0
sets=$(wc -l < "$WORK/ours.sets")
for t in jdupes rdfind rmlint; do
  if ! cmp -s "$WORK/ours.sets" "$WORK/$t.sets"; then
    status=1
    echo "MISMATCH: ours and $t find different sets (< ours, > $t):"
    diff "$WORK/ours.sets" "$WORK/$t.sets" | head -20 || true
  fi
done
[ $status = 0 ] && echo "all four tools find the same $sets sets"

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ours=$(echo "${times[ours]}" | median)
fastest=""
printf '%-8s %10s %12s\n' tool "median ms" "ours/tool"
for t in $TOOLS; do
  m=$(echo "${times[$t]}" | median)
  [ "$t" != ours ] && { [ -z "$fastest" ] || [ "$m" -lt "$fastest" ]; } && fastest=$m
  printf '%-8s %10d %12s\n' "$t" "$m" "$(awk -v a="$ours" -v b="$m" 'BEGIN { printf "%.2f", b ? a / b : 0 }')"
done
share=$(awk -v a="$ours" -v b="$fastest" 'BEGIN { printf "%.2f", b ? a / b : 0 }')
echo "ours / fastest peer: $share (goal: at most 0.50) over $RUNS runs on $(cat "$TREE/.kelvo-dupes-tree" | sed 's/^generated by //')"
awk -v s="$share" 'BEGIN { exit !(s <= 0.5) }' || status=1
exit $status
