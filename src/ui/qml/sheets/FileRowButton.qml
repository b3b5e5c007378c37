import QtQuick
import QtQuick.Templates as T
import Kelvo

// A borderless symbol button of a file row, with a tooltip shown while the
// pointer rests on it.
T.AbstractButton {
    id: button
    property string symbol
    property string tip

    implicitWidth: 24
    implicitHeight: 24
    focusPolicy: Qt.NoFocus
    hoverEnabled: true

    contentItem: Symbol {
        name: button.symbol
        size: 17
        color: button.down ? Theme.primary : Theme.secondary
    }

    Timer {
        id: rest
        interval: 600
        running: button.hovered
    }
    Rectangle {
        objectName: "tooltip"
        visible: button.hovered && !rest.running
        z: 10
        anchors.bottom: parent.top
        anchors.bottomMargin: 4
        anchors.horizontalCenter: parent.horizontalCenter
        width: tipText.implicitWidth + 14
        height: tipText.implicitHeight + 8
        radius: 5
        color: Theme.dark ? "#3A3A3F" : "#FFFFFF"
        border.width: 1
        border.color: Theme.separator
        Text {
            id: tipText
            anchors.centerIn: parent
            text: button.tip
            font.pixelSize: Theme.caption
            color: Theme.primary
        }
    }
}
