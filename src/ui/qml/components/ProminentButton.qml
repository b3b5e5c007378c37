import QtQuick
import QtQuick.Templates as T
import Kelvo

// The prominent bordered button: filled with a tint, white label.
T.Button {
    id: button
    property color tint: Theme.blue

    leftPadding: 13
    rightPadding: 13
    topPadding: 5
    bottomPadding: 6
    implicitWidth: Math.max(64, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: enabled ? 1 : 0.45

    contentItem: Text {
        text: button.text
        font.pixelSize: Theme.body
        font.weight: Font.Medium
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: 7
        color: button.down ? Qt.darker(button.tint, 1.15) : button.tint
        FocusRing { control: button; shapeRadius: 7 }
    }
}
