import QtQuick
import QtQuick.Layouts
import Kelvo

// One item of an open History card: a green check once it is back, else an
// empty circle; where it came from; its size.
RowLayout {
    id: row
    required property string location
    required property real size
    required property bool restored

    spacing: 8

    Symbol {
        objectName: "state"
        name: row.restored ? "checkmark.circle.fill" : "circle"
        size: Theme.body
        color: row.restored ? Theme.green : Theme.secondary
    }
    Text {
        objectName: "location"
        Layout.fillWidth: true
        text: row.location
        textFormat: Text.PlainText
        font.pixelSize: Theme.caption
        color: Theme.primary
        elide: Text.ElideMiddle
        maximumLineCount: 1
    }
    Text {
        objectName: "size"
        text: Format.bytes(row.size)
        font.pixelSize: Theme.caption
        color: Theme.secondary
    }
}
