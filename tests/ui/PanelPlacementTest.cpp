// Where the tray panel opens for icons on each screen edge, near corners, and
// for trays that do not report where the icon is.
#include "ui/PanelPlacement.h"

#include <gtest/gtest.h>

using kelvo::ui::panelPosition;

// The icon lies in a bar outside the free area, so the panel opens on the
// side facing the screen, held 6 points inside the free area.
TEST(PanelPlacement, OpensAgainstTheIconOnTheEdgeOfItsBar) {
    const QSize panel(260, 300);
    struct Case {
        const char* bar;
        QRect available, icon;
        QPoint want;
    };
    const Case cases[] = {
        // Top bar 0..27: below it, centred on the icon (centre x 1011).
        {"top", QRect(0, 28, 1920, 1052), QRect(1000, 2, 24, 24), QPoint(1011 - 130, 28 + 6)},
        // Bottom bar from 1040: above it.
        {"bottom", QRect(0, 0, 1920, 1040), QRect(1000, 1048, 24, 24), QPoint(1011 - 130, 1040 - 6 - 300)},
        // Left bar 0..47: to its right, centred on the icon (centre y 511).
        {"left", QRect(48, 0, 1872, 1080), QRect(12, 500, 24, 24), QPoint(48 + 6, 511 - 150)},
        // Right bar from 1872: to its left.
        {"right", QRect(0, 0, 1872, 1080), QRect(1884, 500, 24, 24), QPoint(1872 - 6 - 260, 511 - 150)},
        // A tray drawn inside the free area (no reserved bar): against the icon.
        {"floating", QRect(0, 0, 1920, 1080), QRect(1000, 4, 24, 24), QPoint(1011 - 130, 27 + 1 + 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        EXPECT_EQ(panelPosition(c.icon, panel, c.available), c.want);
    }
}

TEST(PanelPlacement, StaysInsideTheFreeAreaNearCorners) {
    const QRect available(0, 28, 1920, 1052);
    // Icon in the top-right corner: the panel would run off the right edge.
    QPoint p = panelPosition(QRect(1900, 2, 20, 24), QSize(260, 300), available);
    EXPECT_EQ(p, QPoint(1920 - 6 - 260, 34));
    // Icon in the top-left corner.
    p = panelPosition(QRect(0, 2, 20, 24), QSize(260, 300), available);
    EXPECT_EQ(p, QPoint(6, 34));
}

TEST(PanelPlacement, UnknownIconOpensAtTheTopTrailingCorner) {
    const QRect available(0, 28, 1920, 1052);
    EXPECT_EQ(panelPosition(QRect(), QSize(260, 300), available), QPoint(1920 - 6 - 260, 28 + 6));
    EXPECT_EQ(panelPosition(QRect(5, 5, 0, 0), QSize(260, 300), available), QPoint(1920 - 6 - 260, 28 + 6));
}

TEST(PanelPlacement, APanelTallerThanTheScreenKeepsItsTopVisible) {
    const QRect available(0, 0, 800, 400);
    QPoint p = panelPosition(QRect(700, 410, 24, 24), QSize(260, 600), available);
    EXPECT_EQ(p.y(), 6);
}
