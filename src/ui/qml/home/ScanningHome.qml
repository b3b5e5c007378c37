import QtQuick
import Kelvo

// `ScanningHome`: the Home screen while a scan runs: the ring with its
// turning highlight beside a card with the live progress, "Cancel" and, while
// Full Disk Access is missing, a note.
Item {
    id: view
    required property HomeTies ns

    readonly property Item ring: ringTie.holder.children[0]
    readonly property alias cancel: cancel
    readonly property alias cancelSlot: cancelTie
    readonly property alias progressList: progressList
    readonly property alias card: card
    readonly property alias accessNote: accessNote

    objectName: "scanningHome"

    Row {
        anchors.centerIn: parent
        spacing: 44

        HomeTie {
            id: ringTie
            ns: view.ns
            name: "ring"
            naturalWidth: 280
            naturalHeight: 280
            anchors.verticalCenter: parent.verticalCenter
            StorageRing {
                objectName: "ring"
                anchors.fill: parent
                size: width
                breakdown: AppModel.breakdown
                scanning: true
            }
        }

        Item {
            id: card
            objectName: "card"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(260, Math.min(460, view.width - 280 - 44))
            height: column.implicitHeight + 52

            CardStyle { anchors.fill: parent; radius: 24 }

            Column {
                id: column
                x: 26
                y: 26
                width: parent.width - 52
                spacing: 16

                Text {
                    objectName: "title"
                    width: parent.width
                    text: Format.words("Scanning your Mac…")
                    font.family: Theme.displayFamily
                    font.pixelSize: 28
                    font.weight: Font.Bold
                    color: Theme.primary
                    elide: Text.ElideRight
                }
                ScanProgressList {
                    id: progressList
                    width: parent.width
                    progress: AppModel.scanProgress
                }
                HomeTie {
                    id: cancelTie
                    ns: view.ns
                    name: "action"
                    naturalWidth: cancel.implicitWidth
                    button: cancel
                    naturalHeight: cancel.implicitHeight
                    PlainButton {
                        id: cancel
                        objectName: "cancel"
                        anchors.fill: parent
                        text: "Cancel"
                        // Sets the running engine's cancel flag and nothing
                        // more; the scan winds down and returns to idle.
                        onClicked: AppModel.cancelScan()
                    }
                }
                HomeAccessNote {
                    id: accessNote
                    objectName: "accessNote"
                    width: Math.min(380, parent.width)
                    visible: !AppModel.fdaGranted
                    text: Format.words("Full Disk Access isn't granted, so Kelvo is scanning only what macOS allows.")
                }
            }
        }
    }
}
