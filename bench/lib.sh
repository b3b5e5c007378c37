# Shared pieces of the comparison scripts; sourced, not run.
#   bench_setup <usage> <build-dir> <default-tree> [tree-dir]
# sets `build`, `tree`, `entries` and `runs`, and refuses a tree inside the repository.
# KELVO_BENCH_RUNS: runs per tool, the median is kept (default 5).

bench_setup() {
    local usage=$1
    build=$(cd "${2:?usage: $usage}" && pwd)
    runs=${KELVO_BENCH_RUNS:-5}
    tree=${4:-$3}
    local repo
    repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    case "$(realpath -m "$tree")/" in
    "$repo"/*) echo "refusing to build the tree inside the repository: $tree" >&2; exit 2 ;;
    esac
}

# Exits when a peer tool is missing.
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install $tool)" >&2; exit 2; }
    done
}

# Median wall time in seconds of `runs` runs of a command (its output dropped).
median_time() {
    local i t0 t1
    for ((i = 0; i < runs; i++)); do
        t0=$(date +%s%N)
        "$@" >/dev/null 2>&1
        t1=$(date +%s%N)
        echo $(((t1 - t0) / 1000))
    done | sort -n | awk '{a[NR] = $1} END {printf "%.4f", a[int((NR + 1) / 2)] / 1e6}'
}

# a / b with two decimals; "-" when b is 0.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

# "met" when a ratio reaches its goal, else "MISSED".
goal() { awk -v r="$1" -v g="$2" 'BEGIN { print (r >= g ? "met" : "MISSED") }'; }

# Wall time of one run of a command in microseconds (its output dropped).
time_once_us() {
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000))
}

# The median of microsecond counts on stdin, in seconds.
median_seconds() { sort -n | awk '{a[NR] = $1} END {printf "%.4f", a[int((NR + 1) / 2)] / 1e6}'; }
