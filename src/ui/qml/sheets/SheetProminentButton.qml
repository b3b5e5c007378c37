import QtQuick
import QtQuick.Templates as T
import Kelvo

// The prominent bordered button of a sheet's footer: filled with a tint, a
// white label after an optional symbol; faded while disabled.
T.Button {
    id: button
    property color tint: Theme.blue
    property string symbol

    leftPadding: 14
    rightPadding: 14
    topPadding: 6
    bottomPadding: 6
    implicitWidth: Math.max(72, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: enabled ? 1 : 0.45
    focusPolicy: Qt.NoFocus

    contentItem: Row {
        spacing: 6
        Symbol {
            visible: button.symbol !== ""
            name: button.symbol
            size: Theme.body
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: button.text
            font.pixelSize: Theme.body
            font.weight: Font.Medium
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    background: Rectangle {
        radius: 7
        color: button.down ? Qt.darker(button.tint, 1.15) : button.tint
    }
}
