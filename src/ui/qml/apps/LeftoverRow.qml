import QtQuick
import Kelvo

// One leftover: its name over where it was found and where it lies, and its size.
Item {
    id: row
    // {name, note, path, size} as AppsModel.leftovers gives it.
    required property var leftover

    objectName: "leftoverRow"
    implicitHeight: Math.max(texts.implicitHeight, 22) + 6

    GradientSymbol {
        id: icon
        width: 20
        height: 20
        anchors.verticalCenter: parent.verticalCenter
        symbol: "folder.fill"
        pixelSize: 16
        color: Theme.blue
    }
    Column {
        id: texts
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: size.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1
        Text {
            objectName: "name"
            width: parent.width
            text: row.leftover.name
            textFormat: Text.PlainText
            font.pixelSize: Theme.body
            color: Theme.primary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "where"
            width: parent.width
            text: row.leftover.note + " \u00B7 " + row.leftover.path
            textFormat: Text.PlainText
            font.pixelSize: Theme.caption
            color: Theme.secondary
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
    }
    Text {
        id: size
        objectName: "size"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: Format.bytes(row.leftover.size)
        font.family: Theme.figuresFamily
        font.pixelSize: Theme.body
        color: Theme.primary
    }
}
