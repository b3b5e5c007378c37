#pragma once
// Where the tray panel opens: against the tray icon, on the side of it that
// faces the middle of the screen, kept inside the screen's free area.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace kelvo::ui {

// Top-left corner of a panel of `panel` size for an icon at `icon` on a
// screen whose free area is `available`. An empty or unknown `icon` (some
// trays do not report one) places the panel at the free area's top-trailing
// corner. A margin of 6 points separates the panel from the icon and the edges.
QPoint panelPosition(const QRect& icon, const QSize& panel, const QRect& available);

} // namespace kelvo::ui
