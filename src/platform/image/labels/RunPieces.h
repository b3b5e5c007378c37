#pragma once
// The 8-connected pieces of a picture's marked pixels, found from the runs
// along its rows, each joined with the runs it touches in the row above: far
// cheaper than tracing every outline, and blind to holes, as the text tests
// want (print sits inside window frames and the edge of a sheet of paper).
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace kelvo::platform {

struct RunPiece {
    int parent, top, bottom, left, right;
    int cells;  // marked pixels
};

// The pieces of a picture of `rows` rows, whose marked columns of row y
// `runsOf(y, add)` hands over by calling add(from, to) for each run [from,
// to], left to right. A piece is whole at its root, the entry that is its own
// parent: its first run, so the roots come in the order of each piece's first
// pixel. `pieces` is emptied first; a caller may keep it between pictures.
template <typename RunsOf>
void findRunPieces(int rows, RunsOf&& runsOf, std::vector<RunPiece>& pieces) {
    pieces.clear();
    auto root = [&](int i) {
        while (pieces[std::size_t(i)].parent != i)
            i = pieces[std::size_t(i)].parent = pieces[std::size_t(pieces[std::size_t(i)].parent)].parent;
        return i;
    };
    struct Run {
        int from, to, piece;  // columns [from, to]
    };
    std::vector<Run> above, here;
    for (int y = 0; y < rows; ++y) {
        here.clear();
        std::size_t next = 0;
        runsOf(y, [&](int from, int to) {
            const int id = int(pieces.size());
            pieces.push_back({id, y, y, from, to, to - from + 1});
            here.push_back({from, to, id});
            // Runs of the row above ending before this one's left neighbour
            // cannot touch a later one either.
            while (next < above.size() && above[next].to < from - 1) ++next;
            for (std::size_t k = next; k < above.size() && above[k].from <= to + 1; ++k) {
                int a = root(above[k].piece), b = root(id);
                if (a == b) continue;
                if (b < a) std::swap(a, b);
                RunPiece& keep = pieces[std::size_t(a)];
                const RunPiece& gone = pieces[std::size_t(b)];
                keep.top = std::min(keep.top, gone.top);
                keep.bottom = std::max(keep.bottom, gone.bottom);
                keep.left = std::min(keep.left, gone.left);
                keep.right = std::max(keep.right, gone.right);
                keep.cells += gone.cells;
                pieces[std::size_t(b)].parent = a;
            }
        });
        std::swap(above, here);
    }
}

} // namespace kelvo::platform
