import QtQuick
import QtQuick.Layouts
import Kelvo

// `ResultsHome`: the Home screen after a scan: a small ring beside the
// totals, "Review & Clean" with the selected size and "Scan again"; the note
// while Full Disk Access is missing; the grid of finding cards.
Item {
    id: view
    required property HomeTies ns

    readonly property int findingCount: AppModel.findings.rowCount()
    readonly property string headlineText: AppModel.safeBytes > 0
        ? "You can safely free " + Format.bytes(AppModel.safeBytes)
        : "Nothing is rated Safe right now"
    readonly property string countsText: findingCount + " findings · " + Format.bytes(AppModel.totalFound)
        + " you could review in total"
    readonly property Item ring: ringTie.holder.children[0]
    readonly property alias headline: headline
    readonly property alias counts: counts
    readonly property alias reviewClean: reviewClean
    readonly property alias scanAgain: scanAgain
    readonly property alias accessNote: accessNote
    readonly property alias grid: grid

    objectName: "resultsHome"

    ColumnLayout {
        anchors.fill: parent
        spacing: 20

        RowLayout {
            Layout.fillWidth: true
            spacing: 24

            HomeTie {
                id: ringTie
                ns: view.ns
                name: "ring"
                naturalWidth: 150
                naturalHeight: 150
                Layout.alignment: Qt.AlignVCenter
                StorageRing {
                    objectName: "ring"
                    anchors.fill: parent
                    size: width
                    breakdown: AppModel.breakdown
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignVCenter
                Layout.fillWidth: true
                spacing: 6
                Text {
                    id: headline
                    objectName: "headline"
                    Layout.fillWidth: true
                    text: view.headlineText
                    font.family: Theme.displayFamily
                    font.pixelSize: 28
                    font.weight: Font.Bold
                    color: Theme.primary
                    elide: Text.ElideRight
                }
                Text {
                    id: counts
                    objectName: "counts"
                    Layout.fillWidth: true
                    text: view.countsText
                    font.pixelSize: Theme.body
                    color: Theme.secondary
                    elide: Text.ElideRight
                }
                Row {
                    Layout.topMargin: 6
                    spacing: 12
                    HomeTie {
                        ns: view.ns
                        name: "action"
                        naturalWidth: reviewClean.implicitWidth
                        button: reviewClean
                        naturalHeight: reviewClean.implicitHeight
                        anchors.verticalCenter: parent.verticalCenter
                        PrimaryButtonStyle {
                            id: reviewClean
                            objectName: "reviewClean"
                            anchors.fill: parent
                            text: "Review & Clean " + Format.bytes(AppModel.selectedTotal)
                            symbol: "trash"
                            colors: [Theme.blue, Theme.purple]
                            enabled: AppModel.selectionCount > 0
                            // Opens the review sheet when the plan has a
                            // section; otherwise nothing happens.
                            onClicked: AppModel.openPlan()
                        }
                    }
                    PlainButton {
                        id: scanAgain
                        objectName: "scanAgain"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Scan again"
                        onClicked: AppModel.resetToIdle()
                    }
                }
            }
        }

        HomeAccessNote {
            id: accessNote
            objectName: "accessNote"
            Layout.fillWidth: true
            visible: !AppModel.fdaGranted
            pixelSize: Theme.callout
            text: "Full Disk Access isn't granted, so some folders (such as Mail downloads) weren't scanned."
        }

        ResultsGrid {
            id: grid
            objectName: "grid"
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
