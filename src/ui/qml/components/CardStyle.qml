import QtQuick
import Kelvo

// `CardStyle`, the card of every panel: a translucent fill, a one-point
// hairline inside the edge and a soft shadow. Place it as the first child of
// the item it frames, filling it; it adds no space, so the framed content
// brings its own margins.
Item {
    id: card
    property real radius: 22

    z: -1

    SoftShadow {
        x: -padding
        y: -padding
        width: card.width + 2 * padding
        height: card.height + 2 * padding
        cornerRadius: card.radius
        blur: 14
        offsetY: 6
        color: Qt.rgba(0, 0, 0, 0.08)
    }
    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: Theme.material
        border.width: 1
        border.color: Theme.alpha(Theme.primary, 0.07)
    }
}
