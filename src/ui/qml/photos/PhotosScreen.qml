pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kelvo

// The Smart Photos screen: the photo clean-ups of the last Smart Scan as
// finding cards, or, while there are none, why and a way to run a scan. It
// analyses nothing itself; the findings come from the scan's photo step.
Item {
    id: view
    readonly property bool scanned: !isNaN(AppModel.lastScan.getTime())
    readonly property alias header: header
    readonly property alias emptyCard: emptyCard
    readonly property alias goToScan: goToScan
    readonly property alias grid: cards
    readonly property alias cards: repeater
    // Adaptive columns of 320 to 480 points, 16 apart, as many as fit.
    readonly property int columns: Math.max(1, Math.floor((column.width + 16) / (320 + 16)))
    readonly property real columnWidth: Math.min(480, (column.width - 16 * (columns - 1)) / columns)

    // A card belongs to its finding's identity: the list is rebuilt on every
    // change of the findings, and a card made again for a finding already
    // shown keeps its entrance played.
    property var seen: ({})

    // Asks for the Smart Scan screen first, so it shows even when a running
    // scan refuses the second start.
    function goToSmartScan() {
        AppModel.requestedScreen = "home"
        AppModel.startScan()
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
            spacing: 20

            ScreenHeader {
                id: header
                width: parent.width
                title: "Smart Photo Cleanup"
                subtitle: Format.words("Screenshots, receipts, memes, blurry shots and near-duplicates in Pictures, Desktop, Downloads and Documents. Your Photos library is never touched.")
            }

            Item {
                id: emptyCard
                objectName: "emptyCard"
                visible: repeater.count === 0
                width: parent.width
                height: emptyColumn.implicitHeight + 80
                CardStyle { anchors.fill: parent; radius: 24 }
                Column {
                    id: emptyColumn
                    x: 40
                    y: 40
                    width: parent.width - 80
                    spacing: 14
                    GradientSymbol {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 64
                        height: 64
                        symbol: "photo.stack"
                        pixelSize: 54
                        color: Theme.pink
                    }
                    Text {
                        objectName: "emptyTitle"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(implicitWidth, parent.width)
                        text: view.scanned ? "No photo clean-ups were found." : "Run a Smart Scan to find photo clean-ups."
                        font.pixelSize: Theme.title3
                        color: Theme.primary
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                    }
                    Text {
                        objectName: "emptyNote"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(480, implicitWidth, parent.width)
                        text: Format.words("Photos are analysed on this Mac with Apple's Vision framework: feature prints find similar shots, an image classifier spots screenshots and receipts, and a sharpness score picks the best photo of each set.")
                        font.pixelSize: Theme.callout
                        color: Theme.secondary
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                    }
                    ProminentButton {
                        id: goToScan
                        objectName: "goToScan"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Go to Smart Scan"
                        onClicked: view.goToSmartScan()
                    }
                }
            }

            Grid {
                id: cards
                objectName: "cards"
                visible: repeater.count > 0
                anchors.horizontalCenter: parent.horizontalCenter
                columns: view.columns
                columnSpacing: 16
                rowSpacing: 16
                Repeater {
                    id: repeater
                    model: AppModel.photoFindings
                    delegate: FindingCard {
                        required property var model
                        width: view.columnWidth
                        finding: model
                        appeared: view.seen[model.kind] === true
                        Component.onCompleted: view.seen[model.kind] = true
                    }
                }
            }
        }
    }
}
