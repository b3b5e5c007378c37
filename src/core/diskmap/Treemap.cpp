#include "core/diskmap/Treemap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo::Treemap {

std::vector<Rect> layout(const std::vector<double>& values, const Rect& in) {
    std::vector<Rect> out(values.size());
    if (values.empty() || !(in.width > 1) || !(in.height > 1)) return out;

    double given = 0;  // of every value
    double total = 0;  // of the positive ones, which share the area
    for (double v : values) {
        given += v;
        if (v > 0 && std::isfinite(v)) total += v;
    }
    if (!(given > 0) || !(total > 0) || !std::isfinite(total)) return out;

    // Only positive values take part; the rest keep their zero rectangles.
    const double scale = in.width * in.height / total;
    std::vector<std::size_t> order;
    std::vector<double> area;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] > 0 && std::isfinite(values[i])) {
            order.push_back(i);
            area.push_back(values[i] * scale);
        }

    Rect free = in;
    const std::size_t count = area.size();
    std::size_t start = 0;
    while (start < count) {
        const double side = std::min(free.height, free.width);
        // Rounding can use up the area a hair early: what is left stays zero.
        if (!(side > 0)) break;
        const double s2 = side * side;
        double sum = 0;
        double worst = std::numeric_limits<double>::infinity();
        std::size_t j = start;
        do {
            const double candidate = sum + area[j];
            const double c2 = candidate * candidate;
            const double ratio = std::max(s2 * area[start] / c2, c2 / (s2 * area[j]));
            if (j > start && worst < ratio) break;
            sum = candidate;
            worst = ratio;
            ++j;
        } while (j < count);

        if (free.height <= free.width) {
            // A column along the left edge, walking down.
            const double thickness = sum / free.height;
            double y = free.y;
            for (std::size_t k = start; k < j; ++k) {
                const double h = area[k] / thickness;
                out[order[k]] = {free.x, y, thickness, h};
                y += h;
            }
            free = {free.x + thickness, free.y, std::max(0.0, free.width - thickness), free.height};
        } else {
            // A strip along the top edge, walking right.
            const double thickness = sum / free.width;
            double x = free.x;
            for (std::size_t k = start; k < j; ++k) {
                const double w = area[k] / thickness;
                out[order[k]] = {x, free.y, w, thickness};
                x += w;
            }
            free = {free.x, free.y + thickness, free.width, std::max(0.0, free.height - thickness)};
        }
        start = j;
    }
    return out;
}

} // namespace kelvo::Treemap
