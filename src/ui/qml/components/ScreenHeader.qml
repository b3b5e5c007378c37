import QtQuick
import Kelvo

// `ScreenHeader`: a screen's large title over a secondary subtitle, at the
// leading edge of the full width.
Column {
    property string title
    property string subtitle

    spacing: 4

    Text {
        width: parent.width
        text: parent.title
        font.family: Theme.displayFamily
        font.pixelSize: 30
        font.weight: Font.Bold
        color: Theme.primary
        elide: Text.ElideRight
    }
    Text {
        width: parent.width
        text: parent.subtitle
        font.pixelSize: Theme.title3
        color: Theme.secondary
        wrapMode: Text.WordWrap
    }
}
