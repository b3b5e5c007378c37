import QtQuick
import QtQuick.Layouts
import Kelvo

// The launch agents of the Startup Items screen: a header with the refresh
// button, then one row per agent, or a line saying there are none.
Item {
    id: card
    required property StartupModel startup
    readonly property alias rows: rows

    implicitHeight: layout.implicitHeight + 40

    CardStyle { anchors.fill: parent; radius: 22 }

    ColumnLayout {
        id: layout
        x: 20
        y: 20
        width: card.width - 40
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: Format.words("Launch agents")
                font.pixelSize: Theme.headline
                font.weight: Font.DemiBold
                color: Theme.primary
            }
            FileRowButton {
                objectName: "refresh"
                symbol: "arrow.clockwise"
                tip: "Refresh"
                onClicked: card.startup.reload()
            }
        }
        Text {
            objectName: "noAgents"
            visible: card.startup.itemCount === 0
            text: Format.words("No launch agents found.")
            font.pixelSize: Theme.body
            color: Theme.secondary
        }
        Repeater {
            id: rows
            model: card.startup.items
            delegate: StartupAgentRow {
                required property int index
                Layout.fillWidth: true
                onRevealRequested: card.startup.reveal(index)
                onFlipped: requested => card.startup.setItemEnabled(index, requested)
            }
        }
    }
}
