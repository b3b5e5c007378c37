#pragma once
// What the Disk Map draws for each tile and where the pointer hits, from the
// tiles and the canvas size: pure, so the painted item only draws and tests
// can read the figures.
#include "core/diskmap/TreeNode.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace kelvo::ui {

struct TilePaint {
    QRectF rect;            // the laid-out rectangle inset by 1.5 points on each side
    bool drawn = false;     // wider and higher than 2 points
    bool labelled = false;  // wider than 78 and higher than 36 points: name and size
    bool hovered = false;   // filled in its hovered colour and stroked in white
    QColor fill;
};

// The layout rectangles, without inset, of the tiles in a canvas of `size`.
std::vector<QRectF> tileRects(const std::vector<TreeNode>& nodes, QSizeF size);

// One entry per tile, in the order of `nodes`.
std::vector<TilePaint> tilePaints(const std::vector<TreeNode>& nodes, std::optional<int> hover, QSizeF size);

// The fill of tile `index`: the bucket grey, a folder's hue from its position
// (not from the folder), a file's blue-grey; each lighter when hovered.
QColor tileColor(const TreeNode& node, int index, bool hovered);

// The first tile whose rectangle without inset holds `p` (minimum edges in,
// maximum edges out), so the gaps between tiles count as theirs.
std::optional<int> hitTile(const std::vector<TreeNode>& nodes, QPointF p, QSizeF size);

} // namespace kelvo::ui
