import QtQuick
import QtQuick.Layouts
import Kelvo

// One launch agent of the Startup Items screen: its symbol, its label over
// "scope · program", a button that shows its file in the file manager and
// its switch, greyed out (with the reason in the caption) when it cannot
// change the item.
Item {
    id: row
    required property string label
    required property string scope
    required property string program
    required property bool itemEnabled
    required property bool switchable
    required property string fixedBecause

    signal revealRequested()
    signal flipped(bool requested)

    implicitHeight: layout.implicitHeight + 8

    RowLayout {
        id: layout
        y: 4
        width: row.width
        spacing: 12

        GradientSymbol {
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            pixelSize: 20
            symbol: "gearshape.2.fill"
            color: Theme.red
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Text {
                objectName: "label"
                Layout.fillWidth: true
                text: row.label
                textFormat: Text.PlainText
                font.pixelSize: Theme.body
                color: Theme.primary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "caption"
                Layout.fillWidth: true
                // A unit no switch can change says why (its program may be unknown).
                text: row.fixedBecause === "" ? row.scope + " \u00B7 " + row.program
                    : [row.scope, row.program, row.fixedBecause].filter(t => t !== "").join(" \u00B7 ")
                textFormat: Text.PlainText
                font.pixelSize: Theme.caption
                color: Theme.secondary
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
        }
        FileRowButton {
            objectName: "reveal"
            symbol: "magnifyingglass.circle"
            tip: Format.words("Reveal in Finder")
            onClicked: row.revealRequested()
        }
        ToggleSwitch {
            objectName: "switch"
            checked: row.itemEnabled
            enabled: row.switchable
            onFlipped: requested => row.flipped(requested)
        }
    }
}
