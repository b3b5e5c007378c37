#pragma once
// The squarified treemap: one rectangle per value, areas proportional to the
// values, rows grown while they make the tiles squarer. Pure; any thread.
#include <vector>

namespace kelvo::Treemap {

// Origin at the top-left corner; y grows downwards.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const Rect&) const = default;
};

// One rectangle per value, in the order given; the values are expected
// positive and sorted largest first (the ratio test takes a row's first
// element as its largest). Rows run as columns along the free area's left
// edge while it is at least as wide as high, else as strips along its top.
// Coordinates are not rounded: together the rectangles cover `in` up to
// floating-point error.
//
// Zero rectangles (0,0 0x0) for every value when `in` is not over 1 point in
// either side or the values sum to zero or less; a value that is not positive
// gets a zero rectangle and takes no room.
std::vector<Rect> layout(const std::vector<double>& values, const Rect& in);

} // namespace kelvo::Treemap
