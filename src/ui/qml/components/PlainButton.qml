import QtQuick
import QtQuick.Templates as T
import Kelvo

// The default push button: a small bordered rounded rectangle with the label
// (and an optional symbol) in the primary colour.
T.Button {
    id: button
    property string symbol

    leftPadding: 11
    rightPadding: 11
    topPadding: 5
    bottomPadding: 5
    implicitWidth: Math.max(64, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: enabled ? 1 : 0.45

    // Centred: at the minimum width a short label would sit at the leading edge.
    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 5
            Symbol {
                visible: button.symbol !== ""
                name: button.symbol
                size: Theme.body
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: button.text
                textFormat: Text.PlainText
                font.pixelSize: Theme.body
                color: Theme.primary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    background: Rectangle {
        radius: 6
        color: button.down ? Theme.controlPressed : Theme.control
        border.width: 1
        border.color: Theme.alpha(Theme.primary, Theme.dark ? 0.12 : 0.14)
        FocusRing { control: button; shapeRadius: 6 }
    }
}
