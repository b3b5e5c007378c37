import QtQuick
import QtQuick.Templates as T
import Kelvo

// A vertical scroll bar that stays visible while there is something to
// scroll: a thin rounded thumb that widens while hovered or dragged.
T.ScrollBar {
    id: bar
    orientation: Qt.Vertical
    policy: T.ScrollBar.AsNeeded
    hoverEnabled: true
    padding: 2
    implicitWidth: 12
    visible: size < 1

    contentItem: Rectangle {
        implicitWidth: bar.hovered || bar.pressed ? 8 : 6
        radius: width / 2
        color: Theme.alpha(Theme.primary, bar.pressed ? 0.45 : 0.28)
    }
}
