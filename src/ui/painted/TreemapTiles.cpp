/*
 * Lays the tiles out as rectangles and derives from these both what is painted and which tile a
 * point hits. tilePaints() and hitTile() start from tileRects(), so the same nodes and size give
 * both the same geometry. No layout is kept between calls; each call computes it again.
 */
#include "ui/painted/TreemapTiles.h"

#include "core/diskmap/Treemap.h"

#include <cmath>

namespace kelvo::ui {

std::vector<QRectF> tileRects(const std::vector<TreeNode>& nodes, QSizeF size) {
    std::vector<double> values;
    values.reserve(nodes.size());
    for (const TreeNode& n : nodes) values.push_back(static_cast<double>(n.size));
    std::vector<QRectF> out;
    out.reserve(nodes.size());
    // Later code pairs rectangles with nodes by position, so the layout must keep the order of
    // `values`.
    for (const Treemap::Rect& r : Treemap::layout(values, {0, 0, size.width(), size.height()}))
        out.emplace_back(r.x, r.y, r.width, r.height);
    return out;
}

std::vector<TilePaint> tilePaints(const std::vector<TreeNode>& nodes, std::optional<int> hover, QSizeF size) {
    const std::vector<QRectF> rects = tileRects(nodes, size);
    std::vector<TilePaint> out(rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        TilePaint& t = out[i];
        t.rect = rects[i].adjusted(1.5, 1.5, -1.5, -1.5);
        // The inset takes 3 points off each dimension: a 5-point-wide tile shrinks to 2 and is not
        // drawn, and one under 3 goes negative and fails too.
        t.drawn = t.rect.width() > 2 && t.rect.height() > 2;
        t.labelled = t.drawn && t.rect.width() > 78 && t.rect.height() > 36;
        t.hovered = hover && *hover == static_cast<int>(i);
        t.fill = tileColor(nodes[i], static_cast<int>(i), t.hovered);
    }
    return out;
}

QColor tileColor(const TreeNode& node, int index, bool hovered) {
    if (node.isOther) {
        QColor grey(142, 142, 147);  // the system grey
        grey.setAlphaF(hovered ? 0.7f : 0.5f);
        return grey;
    }
    if (node.isDir) {
        // Steps of 37 in 100 set neighbours apart and repeat only after 100 tiles: index 3 gives
        // 11, so hue 0.108.
        const double hue = static_cast<double>((index * 37) % 100) / 100.0 * 0.8 + 0.02;
        return QColor::fromHsvF(static_cast<float>(hue), 0.55f, hovered ? 0.95f : 0.82f);
    }
    return QColor::fromHsvF(0.6f, 0.12f, hovered ? 0.78f : 0.62f);
}

std::optional<int> hitTile(const std::vector<TreeNode>& nodes, QPointF p, QSizeF size) {
    const std::vector<QRectF> rects = tileRects(nodes, size);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const QRectF& r = rects[i];
        if (p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom())
            return static_cast<int>(i);
    }
    return std::nullopt;
}

} // namespace kelvo::ui
