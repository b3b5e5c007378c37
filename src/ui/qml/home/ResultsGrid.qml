pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kelvo

// The results' grid of finding cards, scrolling vertically with its scroll
// bar shown: adaptive columns of 320 to 480 points, 16 apart in both
// directions and centred, one FindingCard per finding in order, then the
// note on ratings. There are at most 24 findings (one per kind), so every
// card is made at once rather than lazily.
Flickable {
    id: grid
    readonly property alias repeater: repeater
    // The width left of the scroll bar's lane, which the cards and the note
    // keep clear of whether or not the bar shows.
    readonly property real room: width - bar.implicitWidth
    readonly property int columns: Math.max(1, Math.floor((room - 4 + 16) / (320 + 16)))
    readonly property real columnWidth: Math.min(480, (room - 4 - 16 * (columns - 1)) / columns)

    // A card belongs to its finding's identity: the list model is rebuilt on
    // every change of the findings, and a card made again for a finding
    // already shown keeps its entrance played.
    property var seen: ({})

    contentWidth: width
    contentHeight: content.height
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    T.ScrollBar.vertical: ResultsScrollBar { id: bar }

    Column {
        id: content
        width: grid.room
        topPadding: 4

        Grid {
            id: cards
            objectName: "cards"
            anchors.horizontalCenter: parent.horizontalCenter
            columns: grid.columns
            columnSpacing: 16
            rowSpacing: 16
            Repeater {
                id: repeater
                model: AppModel.findings
                delegate: FindingCard {
                    required property var model
                    width: grid.columnWidth
                    finding: model
                    appeared: grid.seen[model.kind] === true
                    Component.onCompleted: grid.seen[model.kind] = true
                }
            }
        }

        Item { width: 1; height: 4 + 14 }
        Text {
            objectName: "ratingsNote"
            x: 2
            width: parent.width - 4
            text: "Safe, Review and Keep are suggestions from rules and on-device analysis. They can be wrong, so look before you clean. Nothing is permanently deleted: items move to the Trash and can be restored from History."
            font.pixelSize: Theme.caption
            color: Theme.secondary
            wrapMode: Text.WordWrap
        }
        Item { width: 1; height: 14 }
    }
}
