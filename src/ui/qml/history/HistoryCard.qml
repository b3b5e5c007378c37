import QtQuick
import QtQuick.Layouts
import Kelvo

// One clean-up in the History screen: its badge (an arrow once every item is
// back, else the Trash), title, summary line, "Details"/"Hide" and "Restore";
// open, the first 200 items it moved and a line counting the rest.
Item {
    id: card
    // The record, with the roles of AppModel.history: recordId, title,
    // summary, fullyRestored, overflow.
    required property var record
    property bool expanded: false

    signal toggled()
    signal restoreRequested()

    readonly property bool fullyRestored: record.fullyRestored
    readonly property alias items: items
    readonly property alias rows: rows

    implicitHeight: layout.implicitHeight + 36

    HistoryItemsModel {
        id: items
        app: AppModel
        recordId: card.record.recordId
    }

    CardStyle { anchors.fill: parent; radius: 20 }

    ColumnLayout {
        id: layout
        x: 18
        y: 18
        width: card.width - 36
        spacing: 0  // the open drawer brings its own 10 points; a closed one adds nothing

        RowLayout {
            objectName: "header"
            Layout.fillWidth: true
            spacing: 10
            IconBadge {
                objectName: "badge"
                size: 40
                symbol: card.fullyRestored ? "arrow.uturn.backward.circle.fill" : "trash.fill"
                gradient: card.fullyRestored ? ["#8E8E93", Theme.secondary] : [Theme.blue, Theme.indigo]
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "title"
                    Layout.fillWidth: true
                    text: card.record.title
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.headline
                    font.weight: Font.DemiBold
                    color: Theme.primary
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "summary"
                    Layout.fillWidth: true
                    text: card.record.summary
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.callout
                    color: Theme.secondary
                    elide: Text.ElideRight
                }
            }
            PlainButton {
                objectName: "details"
                text: card.expanded ? "Hide" : "Details"
                onClicked: card.toggled()
            }
            ProminentButton {
                objectName: "restore"
                text: "Restore"
                enabled: !card.fullyRestored
                onClicked: card.restoreRequested()
            }
        }

        // Opens and closes with a spring of 0.4 s, damping 0.85.
        Item {
            id: drawer
            Layout.fillWidth: true
            Layout.preferredHeight: card.expanded ? rows.implicitHeight + 10 : 0
            clip: true
            Behavior on Layout.preferredHeight {
                SpringAnimation { spring: Theme.spring(0.4); damping: Theme.damping(0.4, 0.85); epsilon: 0.25 }
            }

            Column {
                id: rows
                y: 10
                width: parent.width
                spacing: 4
                readonly property alias repeater: itemRows
                Repeater {
                    id: itemRows
                    // Built only while open: a large record costs nothing closed.
                    model: card.expanded || drawer.height > 0.5 ? items : null
                    delegate: HistoryItemRow {
                        required property var model
                        width: rows.width
                        location: model.location
                        size: model.size
                        restored: model.restored
                    }
                }
                Text {
                    objectName: "overflow"
                    visible: card.record.overflow !== ""
                    text: card.record.overflow
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.caption
                    color: Theme.secondary
                }
            }
        }
    }
}
