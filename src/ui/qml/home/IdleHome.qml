import QtQuick
import Kelvo

// `IdleHome`: the Home screen before a scan: the storage ring, what can be
// freed, "Smart Scan", "Show last results" when there are findings, the
// category legend and the Large-files threshold.
Item {
    id: view
    required property HomeTies ns

    readonly property string headlineText: AppModel.safeBytes > 0
        ? "You can safely free " + Format.bytes(AppModel.safeBytes)
        : AppModel.breakdownReady ? "Run a Smart Scan to see what you can safely free"
                                  : "Looking at your storage…"
    readonly property string thresholdText: "Large files: " + Math.trunc(AppModel.largeThresholdMB) + " MB or bigger"
    readonly property Item ring: ringTie.holder.children[0]
    readonly property alias headline: headline
    readonly property alias smartScan: smartScan
    readonly property alias showLastResults: showLast
    readonly property alias slider: slider
    readonly property alias thresholdLabel: thresholdLabel

    objectName: "idleHome"

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 22

        HomeTie {
            id: ringTie
            ns: view.ns
            name: "ring"
            naturalWidth: 320
            naturalHeight: 320
            anchors.horizontalCenter: parent.horizontalCenter
            StorageRing {
                objectName: "ring"
                anchors.fill: parent
                size: width
                breakdown: AppModel.breakdown
            }
        }

        HomeCrossfadeText {
            id: headline
            objectName: "headline"
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.headlineText
            font.family: Theme.displayFamily
            font.pixelSize: 24
            font.weight: Font.DemiBold
        }

        HomeTie {
            id: actionTie
            ns: view.ns
            name: "action"
            naturalWidth: smartScan.implicitWidth
            button: smartScan
            naturalHeight: smartScan.implicitHeight
            anchors.horizontalCenter: parent.horizontalCenter
            PrimaryButtonStyle {
                id: smartScan
                objectName: "smartScan"
                anchors.fill: parent
                text: "Smart Scan"
                symbol: "sparkles"
                colors: [Theme.blue, Theme.purple]
                onClicked: AppModel.startScan()
            }
        }

        HomeLinkButton {
            id: showLast
            objectName: "showLastResults"
            anchors.horizontalCenter: parent.horizontalCenter
            // Re-read whenever the findings change (the list property notifies).
            visible: AppModel.findings.rowCount() > 0
            text: "Show last results"
            onClicked: AppModel.phase = AppModel.Phase.results
        }

        Item {
            width: parent.width
            height: legend.implicitHeight + 6
            CategoryLegend {
                id: legend
                y: 6
                anchors.horizontalCenter: parent.horizontalCenter
                breakdown: AppModel.breakdown
            }
        }

        Item {
            width: parent.width
            height: threshold.implicitHeight + 4
            Column {
                id: threshold
                y: 4
                width: parent.width
                spacing: 4
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8
                    Text {
                        id: thresholdLabel
                        objectName: "threshold"
                        anchors.verticalCenter: parent.verticalCenter
                        text: view.thresholdText
                        font.pixelSize: Theme.callout
                        color: Theme.primary
                    }
                    HomeThresholdSlider {
                        id: slider
                        objectName: "thresholdSlider"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 200
                        value: AppModel.largeThresholdMB
                        onMoved: AppModel.largeThresholdMB = value
                    }
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, parent.width)
                    text: "Ratings are suggestions. Kelvo only runs while it's open, uploads nothing, hides nothing, and only moves files to the Trash."
                    font.pixelSize: Theme.caption
                    color: Theme.secondary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
}
