import QtQuick
import Kelvo

// A linear progress bar of used space: total - free (0 when negative) out of
// total (1 when the total is below 1).
Item {
    id: bar
    property real total: 0
    property real free: 0

    readonly property real maximum: total < 1 ? 1 : total
    readonly property real value: Math.max(0, total - free)
    readonly property real fraction: Math.min(1, value / maximum)

    implicitHeight: 6

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.alpha(Theme.primary, 0.1)
    }
    Rectangle {
        width: parent.width * bar.fraction
        height: parent.height
        radius: height / 2
        color: Theme.blue
        visible: bar.fraction > 0
    }
}
