import QtQuick
import QtQuick.Templates as T
import Kelvo

// The History screen: every clean-up that moved something, newest first, each
// a card that opens to list what it moved and puts it back with "Restore".
// Which cards are open and the last Restore's message are this screen's own
// state, so they start afresh each time the screen is shown.
Item {
    id: view
    // The text the last Restore returned; "" until then.
    property string message: ""
    // recordId -> true while its card is open; `revision` moves on each change.
    property var expanded: ({})
    property int revision: 0

    readonly property alias cards: cards
    readonly property alias flick: flick

    function isExpanded(id: string): bool {
        return expanded[id] === true
    }
    function toggle(id: string) {
        const next = expanded
        if (next[id] === true) delete next[id]
        else next[id] = true
        expanded = next
        ++revision
    }
    function restore(row: int) {
        message = AppModel.restore(row)
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 56
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        T.ScrollBar.vertical: T.ScrollBar {
            id: bar
            policy: T.ScrollBar.AlwaysOn
            implicitWidth: 10
            padding: 2
            visible: bar.size < 1
            contentItem: Rectangle {
                implicitWidth: 6
                radius: 3
                color: Theme.alpha(Theme.primary, 0.28)
            }
        }

        Column {
            id: column
            x: 28
            y: 28
            width: flick.width - 56
            spacing: 16

            ScreenHeader {
                width: parent.width
                title: "Kelvo History"
                subtitle: "Every clean-up, with a way back. Restore moves items out of the Trash to where they were."
            }

            Item {
                objectName: "messageCard"
                visible: view.message !== ""
                width: parent.width
                height: messageRow.implicitHeight + 24
                CardStyle { anchors.fill: parent; radius: 14 }
                Row {
                    id: messageRow
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 24
                    spacing: 8
                    Symbol {
                        name: "info.circle"
                        size: Theme.body
                        color: Theme.blue
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        objectName: "message"
                        width: parent.width - 30
                        text: view.message
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.body
                        color: Theme.primary
                        wrapMode: Text.WordWrap
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }

            Item {
                objectName: "emptyCard"
                visible: cards.count === 0
                width: parent.width
                height: emptyText.implicitHeight + 80
                CardStyle { anchors.fill: parent; radius: 24 }
                Text {
                    id: emptyText
                    anchors.centerIn: parent
                    text: "Nothing cleaned yet."
                    font.pixelSize: Theme.title3
                    color: Theme.secondary
                }
            }

            Repeater {
                id: cards
                model: AppModel.history
                delegate: HistoryCard {
                    required property var model
                    required property int index
                    width: column.width
                    record: model
                    expanded: view.revision >= 0 && view.isExpanded(model.recordId)
                    onToggled: view.toggle(model.recordId)
                    onRestoreRequested: view.restore(index)
                }
            }
        }
    }
}
