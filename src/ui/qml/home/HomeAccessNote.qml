import QtQuick
import Kelvo

// The note shown while Full Disk Access is missing: the "info.circle"
// symbol and a secondary text, wrapped within the width it is given.
Row {
    id: note
    property string text
    property int pixelSize: Theme.caption

    spacing: 6

    Symbol {
        name: "info.circle"
        size: note.pixelSize + 1
        color: Theme.secondary
        anchors.top: parent.top
        anchors.topMargin: 1
    }
    Text {
        objectName: "text"
        width: Math.min(implicitWidth, Math.max(0, note.width - x))
        text: note.text
        font.pixelSize: note.pixelSize
        color: Theme.secondary
        wrapMode: Text.WordWrap
    }
}
