import QtQuick
import QtQuick.Layouts
import Kelvo

// `FileRow`: one file or folder under review: a checkbox, the icon of its
// type, its name, where it lies ("~" for the home folder), an optional note,
// the rating chip, its size, and the preview and reveal buttons. It owns no
// state: the caller gives every value (the rating already resolved) and
// decides what ticking, previewing and revealing do.
Item {
    id: row
    required property string name
    required property string location
    required property string note
    required property string rating
    required property real size
    required property bool ticked
    property string icon
    property string genericIcon

    signal toggled(bool ticked)
    signal previewRequested()
    signal revealRequested()

    implicitHeight: layout.implicitHeight + 6
    implicitWidth: layout.implicitWidth

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.topMargin: 3
        anchors.bottomMargin: 3
        spacing: 12

        SheetCheckBox {
            objectName: "check"
            ticked: row.ticked
            onToggled: (value) => row.toggled(value)
        }
        FileIcon {
            objectName: "icon"
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            name: row.icon
            fallback: row.genericIcon
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
            spacing: 2
            Text {
                objectName: "name"
                Layout.fillWidth: true
                text: row.name
                textFormat: Text.PlainText
                font.pixelSize: Theme.body
                color: Theme.primary
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
            Text {
                objectName: "location"
                Layout.fillWidth: true
                text: row.location
                textFormat: Text.PlainText
                font.pixelSize: Theme.caption
                color: Theme.secondary
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
            Text {
                objectName: "note"
                Layout.fillWidth: true
                visible: text.length > 0
                text: row.note
                textFormat: Text.PlainText
                font.pixelSize: Theme.caption
                color: Theme.tertiary
                elide: Text.ElideRight
            }
        }
        Item { Layout.preferredWidth: 8 }
        RatingChip {
            objectName: "chip"
            rating: row.rating
        }
        Text {
            objectName: "size"
            Layout.preferredWidth: 76
            text: Format.bytes(row.size)
            font.family: Theme.figuresFamily
            font.pixelSize: Theme.callout
            color: Theme.primary
            horizontalAlignment: Text.AlignRight
        }
        FileRowButton {
            objectName: "preview"
            symbol: "eye"
            tip: "Quick Look"
            onClicked: row.previewRequested()
        }
        FileRowButton {
            objectName: "reveal"
            symbol: "magnifyingglass.circle"
            tip: Format.words("Reveal in Finder")
            onClicked: row.revealRequested()
        }
    }
}
