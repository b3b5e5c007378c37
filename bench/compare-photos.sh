#!/bin/bash
# The photo analyser on a calibration set whose answers are known: prints,
# per photo finding, how many items it gave and their precision and recall,
# then compares its near-identical groups with findimagedupes' on the
# near-identical part of the set (pairs in common over pairs in either) and
# the wall times side by side.
#
# Usage: bench/compare-photos.sh <build folder>
#   KELVO_PHOTOS_SET  a set made beforehand (folders each holding a
#                     manifest.tsv); by default one is generated into a
#                     temporary folder and removed afterwards
#   RUNS              timed runs of each tool on the near-identical part (default 3)
#
# The set: bench/gen_photo_pairs (near-identical groups) and bench/gen_photo_kinds
# (screenshots, receipts, memes, blurry shots, plain photos), each run as
# `gen <folder>` into its own folder, write <folder>/manifest.tsv with lines
# "<relative path>\t<kind>\t<group>" (kind: photo, screenshot, receipt, meme
# or blurry; the members of one near-identical group share a group, an empty
# group or "-" is none; file names unique across the set). A generator not
# written yet is skipped.
#
# Scoring: a similar-shot item is right when its group has at least two
# members, and recall is over the sum of (members - 1) of such groups; an item
# whose kept shot belongs to another group is counted apart ("cross"). For the
# other kinds an item is right when the manifest gives its kind; only one shot
# of each near-identical group can be listed there, so each group counts once
# towards them.
set -euo pipefail
export LC_ALL=C

BUILD=${1:?usage: compare-photos.sh <build folder>}
BUILD=$(cd "$BUILD" && pwd)
SRC=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${RUNS:-3}
GENERATORS="gen_photo_pairs:pairs gen_photo_kinds:kinds"

WORK=$(mktemp -d /tmp/kelvo-compare-photos.XXXXXX)
trap 'if [ "${status:-1}" = 0 ]; then rm -rf -- "$WORK"; else echo "outputs kept in $WORK" >&2; fi' EXIT

targets=photos
for g in $GENERATORS; do
  [ -f "$SRC/bench/${g%%:*}.cpp" ] && targets="$targets ${g%%:*}"
done
# shellcheck disable=SC2086
cmake --build "$BUILD" -j 4 --target $targets > "$WORK/build.log" 2>&1 || { cat "$WORK/build.log" >&2; exit 2; }

if [ -n "${KELVO_PHOTOS_SET:-}" ]; then
  SET=$(cd "$KELVO_PHOTOS_SET" && pwd)
else
  SET="$WORK/set"
  mkdir -p "$SET"
  for g in $GENERATORS; do
    prog="$BUILD/bench/${g%%:*}"
    if [ ! -x "$prog" ]; then echo "skipping ${g%%:*}: not built yet"; continue; fi
    mkdir -p "$SET/${g#*:}"
    "$prog" "$SET/${g#*:}" > "$WORK/${g#*:}.gen.log" 2>&1 || { cat "$WORK/${g#*:}.gen.log" >&2; exit 2; }
  done
fi
case "$SET/" in
  "$SRC"/*) echo "compare-photos: the set must not lie in the repository" >&2; exit 2 ;;
esac

# One manifest for the whole set: paths absolute, groups qualified by their part.
: > "$WORK/manifest"
for m in "$SET"/*/manifest.tsv; do
  [ -f "$m" ] || continue
  part=$(basename "$(dirname "$m")")
  awk -F'\t' -v OFS='\t' -v dir="$SET/$part" -v part="$part" \
    'NF >= 2 && $1 != "" { g = ($3 == "" || $3 == "-") ? "" : part ":" $3; print dir "/" $1, $2, g, part }' "$m" \
    >> "$WORK/manifest"
done
if [ ! -s "$WORK/manifest" ]; then
  echo "compare-photos: no calibration set (no generator built yet and KELVO_PHOTOS_SET not given); nothing to compare"
  status=0
  exit 0
fi
cut -f1 "$WORK/manifest" | awk -F/ '{ print $NF }' | sort | uniq -d > "$WORK/dup-names"
if [ -s "$WORK/dup-names" ]; then
  echo "compare-photos: file names repeat across the set, the kept shots cannot be told apart:" >&2
  head -5 "$WORK/dup-names" >&2
  exit 2
fi

# The whole set, once.
"$BUILD/bench/photos" "$SET" --kept > "$WORK/photos.out" 2> "$WORK/photos.err"
cat "$WORK/photos.err"

# The five findings against the manifest.
awk -F'\t' '
  function base(p) { sub(/.*\//, "", p); return p }
  FILENAME == ARGV[1] {
    kind[$1] = $2; group[$1] = $3; byName[base($1)] = $1
    if ($3 != "") { size[$3]++; if (!($3 in gkind)) gkind[$3] = $2 }
    else expect[$2]++
    next
  }
  /^image=/ { p = substr($0, 7); sub(/ width=[0-9-]+ height=.*$/, "", p); seen[p] = 1; next }
  /^finding=/ {
    line = substr($0, 9); k = line; sub(/ .*/, "", k); p = substr(line, length(k) + 2)
    count[k]++
    if (k == "photoDuplicates") {
      kept = ""; n = split(p, bits, " kept="); if (n > 1) { kept = bits[n]; p = substr(p, 1, length(p) - length(kept) - 6) }
      if ((p in group) && group[p] != "" && size[group[p]] >= 2) right[k]++
      if (!(kept in byName) || group[byName[kept]] != group[p] || group[p] == "") cross++
    } else if ((p in kind) && kind[p] == label[k]) right[k]++
    next
  }
  BEGIN {
    split("photoDuplicates screenshots receipts memes blurry", order, " ")
    label["screenshots"] = "screenshot"; label["receipts"] = "receipt"; label["memes"] = "meme"; label["blurry"] = "blurry"
  }
  END {
    for (g in size) if (size[g] >= 2) { expect["photoDuplicates"] += size[g] - 1; expect[gkind[g]]++ } else expect[gkind[g]]++
    for (p in kind) { files++; if (!(p in seen)) missed++ }
    printf "%-16s %8s %6s %6s %10s %7s\n", "finding", "expected", "items", "right", "precision", "recall"
    for (i = 1; i <= 5; i++) {
      k = order[i]; e = expect[k == "photoDuplicates" ? k : label[k]] + 0; c = count[k] + 0; r = right[k] + 0
      printf "%-16s %8d %6d %6d %10s %7s\n", k, e, c, r, c ? sprintf("%.3f", r / c) : "-", e ? sprintf("%.3f", r / e) : "-"
    }
    printf "similar-shot items whose kept shot is of another group: %d\n", cross + 0
    printf "manifest files not analysed (too small, unreadable or past the cap): %d of %d\n", missed + 0, files + 0
  }' "$WORK/manifest" "$WORK/photos.out"
grep -E '^(images_per_second|peak_rss_mb)=' "$WORK/photos.out"

# The near-identical part: the folders whose manifest has a group of two or more.
near=$(awk -F'\t' '$3 != "" { n[$3]++; if (n[$3] == 2) print $4 }' "$WORK/manifest" | sort -u)
if [ -z "$near" ]; then
  echo "no near-identical groups in the set: findimagedupes not compared"
  status=0
  exit 0
fi
if ! command -v findimagedupes > /dev/null; then
  echo "compare-photos: findimagedupes is missing (apt-get install findimagedupes)" >&2
  exit 2
fi

# Unordered pairs of members, one "a\tb" line each (a < b), from blank-line separated sets of paths.
pairs() {
  awk 'function emit(   i, j) { for (i = 1; i <= m; i++) for (j = 1; j <= m; j++) if (s[i] < s[j]) print s[i] "\t" s[j]; m = 0 }
       /^$/ { emit(); next } { s[++m] = $0 } END { emit() }' | sort -u
}
# Pairs in common over pairs in either.
agreement() {
  local common either
  common=$(comm -12 "$1" "$2" | wc -l)
  either=$(sort -u "$1" "$2" | wc -l)
  awk -v c="$common" -v e="$either" 'BEGIN { if (e) printf "%.3f (%d of %d pairs)", c / e, c, e; else print "- (no pairs)" }'
}

: > "$WORK/near.files"
for part in $near; do awk -F'\t' -v p="$part" '$4 == p { print $1 }' "$WORK/manifest" >> "$WORK/near.files"; done
awk -F'\t' -v list="${near//$'\n'/ }" 'BEGIN { n = split(list, ps, " "); for (i = 1; i <= n; i++) want[ps[i]] = 1 }
  ($4 in want) && $3 != "" { members[$3] = members[$3] $1 "\n"; size[$3]++ }
  END { for (g in members) if (size[g] >= 2) printf "%s\n", members[g] }' "$WORK/manifest" | pairs > "$WORK/truth.pairs"

run_ours() {
  for part in $near; do "$BUILD/bench/photos" "$SET/$part" --kept; done > "$WORK/near-ours.out" 2> /dev/null
}
run_theirs() {
  # shellcheck disable=SC2016  # VIEW's arguments are findimagedupes' to expand
  tr '\n' '\0' < "$WORK/near.files" |
    findimagedupes -0 -q -q -i 'VIEW(){ for f in "$@"; do printf "%s\n" "$f"; done; echo; }' -- - \
      > "$WORK/near-theirs.out" 2> /dev/null || true
}
clock_us() { echo $(( $(date +%s%N) / 1000 )); }
ours_t=""; theirs_t=""
for _ in $(seq "$RUNS"); do
  t0=$(clock_us); run_ours; t1=$(clock_us); run_theirs; t2=$(clock_us)
  ours_t="$ours_t $((t1 - t0))"; theirs_t="$theirs_t $((t2 - t1))"
done
median_s() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] / 1e6 }'; }

# Our groups: each kept shot with the items naming it.
awk -F'\t' 'FILENAME == ARGV[1] { p = $1; n = p; sub(/.*\//, "", n); byName[n] = p; next }
  /^finding=photoDuplicates / {
    line = substr($0, 25); k = split(line, bits, " kept="); kept = bits[k]; p = substr(line, 1, length(line) - length(kept) - 6)
    if (!(kept in members)) members[kept] = ((kept in byName) ? byName[kept] : "?" kept) "\n"
    members[kept] = members[kept] p "\n"
  }
  END { for (k in members) printf "%s\n", members[k] }' "$WORK/manifest" "$WORK/near-ours.out" | pairs > "$WORK/ours.pairs"
pairs < "$WORK/near-theirs.out" > "$WORK/theirs.pairs"

ours_s=$(echo "$ours_t" | median_s)
theirs_s=$(echo "$theirs_t" | median_s)
echo
echo "near-identical part: $(wc -l < "$WORK/near.files") files, $(wc -l < "$WORK/truth.pairs") true pairs"
echo "group agreement, ours and findimagedupes: $(agreement "$WORK/ours.pairs" "$WORK/theirs.pairs")"
echo "group agreement, ours and the manifest:   $(agreement "$WORK/ours.pairs" "$WORK/truth.pairs")"
echo "group agreement, findimagedupes and the manifest: $(agreement "$WORK/theirs.pairs" "$WORK/truth.pairs")"
printf '%-16s %10s\n' tool "median s"
printf '%-16s %10s\n' ours "$ours_s" findimagedupes "$theirs_s"
echo "ours / findimagedupes: $(awk -v a="$ours_s" -v b="$theirs_s" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')" \
  "over $RUNS runs (ours is the whole analysis: thumbnails, prints, labels, sharpness)"
status=0
