import QtQuick
import Kelvo

// One application in the list: its icon, its name over its identifier, and
// its size, or "…" until it has been measured.
Item {
    id: row
    property string appName
    property string identifier
    property real bytes
    property bool measured
    property var iconData
    property bool chosen

    signal clicked()

    objectName: "appRow"
    implicitHeight: 44

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: row.chosen ? Theme.alpha(Theme.blue, Theme.dark ? 0.45 : 0.22)
                          : hover.hovered ? Theme.alpha(Theme.primary, 0.05) : "transparent"
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: row.clicked() }

    Item {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 10
        AppIconView {
            id: icon
            width: 30
            height: 30
            anchors.verticalCenter: parent.verticalCenter
            image: row.iconData
        }
        Column {
            anchors.left: icon.right
            anchors.leftMargin: 10
            anchors.right: size.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Text {
                objectName: "name"
                width: parent.width
                text: row.appName
                textFormat: Text.PlainText
                font.pixelSize: Theme.body
                color: Theme.primary
                elide: Text.ElideRight
            }
            Text {
                objectName: "identifier"
                width: parent.width
                text: row.identifier
                textFormat: Text.PlainText
                font.pixelSize: Theme.caption
                color: Theme.secondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Text {
            id: size
            objectName: "size"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: row.measured ? Format.bytes(row.bytes) : "\u2026"
            font.family: Theme.figuresFamily
            font.pixelSize: Theme.callout
            color: Theme.secondary
        }
    }
}
