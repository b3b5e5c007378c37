#include "ui/PanelPlacement.h"

#include <algorithm>

namespace kelvo::ui {
namespace {
constexpr int margin = 6;

int clampInto(int value, int low, int high) { return high < low ? low : std::clamp(value, low, high); }
} // namespace

QPoint panelPosition(const QRect& icon, const QSize& panel, const QRect& available) {
    const int minX = available.left() + margin;
    const int maxX = available.right() + 1 - margin - panel.width();
    const int minY = available.top() + margin;
    const int maxY = available.bottom() + 1 - margin - panel.height();
    if (!icon.isValid() || icon.isEmpty()) return {clampInto(maxX, minX, maxX), minY};

    // The bar holding the icon is on the screen edge nearest to it (the icon
    // usually lies outside the free area, which gives a negative distance).
    const QPoint c = icon.center();
    const int toTop = c.y() - available.top();
    const int toBottom = available.bottom() - c.y();
    const int toLeft = c.x() - available.left();
    const int toRight = available.right() - c.x();
    const int nearest = std::min({toTop, toBottom, toLeft, toRight});
    int x = c.x() - panel.width() / 2;
    int y = c.y() - panel.height() / 2;
    if (nearest == toTop) y = icon.bottom() + 1 + margin;
    else if (nearest == toBottom) y = icon.top() - margin - panel.height();
    else if (nearest == toLeft) x = icon.right() + 1 + margin;
    else x = icon.left() - margin - panel.width();
    return {clampInto(x, minX, maxX), clampInto(y, minY, maxY)};
}

} // namespace kelvo::ui
