import QtQuick
import Kelvo

// `IconBadge`: a white symbol on a gradient rounded square, everything scaled
// by `size` (the symbol is 0.45 of it, the corners 0.28).
Item {
    id: badge
    property string symbol
    // The tile's gradient, from the top-leading to the bottom-trailing corner.
    property var gradient: [Theme.blue, Theme.purple]
    // The gradient runs from the top edge to the bottom edge instead.
    property bool vertical: false
    property real size: 44

    implicitWidth: size
    implicitHeight: size

    SoftShadow {
        x: -padding
        y: -padding
        width: badge.width + 2 * padding
        height: badge.height + 2 * padding
        cornerRadius: 0.28 * badge.size
        blur: 4
        offsetY: 2
        color: Qt.rgba(0, 0, 0, 0.15)
    }
    GradientBox {
        anchors.fill: parent
        radius: 0.28 * badge.size
        colors: badge.gradient
        vertical: badge.vertical
    }
    Symbol {
        anchors.centerIn: parent
        name: badge.symbol
        size: Math.round(0.45 * badge.size)
        color: "white"
    }
}
