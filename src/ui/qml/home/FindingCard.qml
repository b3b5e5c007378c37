import QtQuick
import QtQuick.Layouts
import Kelvo

// `FindingCard`: one finding of the last scan in a results grid: what it is,
// its size, rating and reason, how many items it holds, and "Review" (which
// opens the finding sheet) or, for the Trash finding, "Open Trash". Cards rise
// and fade in one after another, 45 ms apart by position, from the 15th on
// all after the same 0.63 s.
Item {
    id: card
    // The finding, with the roles of AppModel.findings: kind, title,
    // explanation, symbol, category, rating, reason, itemCount, totalSize,
    // cleanable.
    required property var finding
    // Position in the grid, 0 for the first.
    required property int index
    // Set once when the card comes on screen; plays the entrance.
    property bool appeared: false

    readonly property color tint: Categories.color(finding.category)
    readonly property int itemCount: finding.itemCount
    readonly property string countText: itemCount + " item" + (itemCount === 1 ? "" : "s")
    readonly property real entranceDelay: Math.min(index, 14) * 0.045
    readonly property Item actionButton: finding.cleanable ? review : openTrash

    implicitWidth: 360
    implicitHeight: Math.max(190, column.implicitHeight + 36)

    opacity: appeared ? 1 : 0
    scale: appeared ? 1 : 0.94
    property real lift: appeared ? 0 : 16
    transform: Translate { y: card.lift }

    Behavior on opacity { SpringAnimation { spring: Theme.spring(0.55); damping: Theme.damping(0.55, 0.8); epsilon: 0.002 } }
    Behavior on scale { SpringAnimation { spring: Theme.spring(0.55); damping: Theme.damping(0.55, 0.8); epsilon: 0.0005 } }
    Behavior on lift { SpringAnimation { spring: Theme.spring(0.55); damping: Theme.damping(0.55, 0.8); epsilon: 0.05 } }

    Timer {
        id: entrance
        interval: Math.round(card.entranceDelay * 1000)
        onTriggered: card.appeared = true
    }
    Component.onCompleted: entrance.start()

    CardStyle {
        anchors.fill: parent
        radius: 22
    }

    // Content at the top: the bottom row sits 12 points under the reason, and
    // what the 190-point minimum adds is left blank below it.
    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 18
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 10
            IconBadge {
                Layout.alignment: Qt.AlignTop
                symbol: card.finding.symbol
                size: 44
                gradient: [Theme.alpha(card.tint, 0.7), card.tint]
            }
            // A plain column: the wrapped title's height follows its text
            // whenever the width changes, which a nested layout can miss.
            Column {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 2
                Text {
                    objectName: "title"
                    width: parent.width
                    text: card.finding.title
                    font.pixelSize: Theme.headline
                    font.weight: Font.DemiBold
                    color: Theme.primary
                    wrapMode: Text.WordWrap
                }
                Text {
                    objectName: "size"
                    font.family: Theme.displayFamily
                    text: Format.bytes(card.finding.totalSize)
                    font.pixelSize: 22
                    font.weight: Font.DemiBold
                    color: Theme.primary
                }
            }
            RatingChip {
                objectName: "rating"
                Layout.alignment: Qt.AlignTop
                rating: card.finding.rating
            }
        }

        Text {
            objectName: "explanation"
            Layout.fillWidth: true
            text: Format.words(card.finding.explanation)
            font.pixelSize: Theme.callout
            color: Theme.secondary
            wrapMode: Text.WordWrap
        }
        Text {
            objectName: "reason"
            Layout.fillWidth: true
            text: Format.words(card.finding.reason)
            font.pixelSize: Theme.callout
            color: Theme.primary
            wrapMode: Text.WordWrap
            visible: text !== ""
        }

        RowLayout {
            objectName: "bottomRow"
            Layout.fillWidth: true
            Text {
                objectName: "count"
                text: card.countText
                font.pixelSize: Theme.caption
                color: Theme.secondary
            }
            Item { Layout.fillWidth: true }
            ProminentButton {
                id: review
                objectName: "review"
                visible: card.finding.cleanable
                text: "Review"
                tint: card.tint
                onClicked: Actions.review(card.finding.kind)
            }
            PlainButton {
                id: openTrash
                objectName: "openTrash"
                visible: !card.finding.cleanable
                text: "Open Trash"
                onClicked: Actions.openTrash()
            }
        }
    }
}
