import QtQuick
import QtQuick.Layouts
import Kelvo

// `MenuBarContent`, the tray panel: free space at a glance, how full the disk
// is, what the last scan could safely free (only when something), and the way
// back to the main window or out.
Column {
    id: panel
    // Called after "Open Kelvo" (the window hides itself).
    signal opened()

    readonly property var breakdown: AppModel.breakdown
    // qint64 properties read as "qlonglong", a type this qmllint does not know.
    readonly property real safeBytes: AppModel.safeBytes // qmllint disable type
    readonly property bool showsLastScan: safeBytes > 0

    width: 260
    padding: 16
    spacing: 12

    Row {
        spacing: 7
        GradientSymbol {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            pixelSize: 17
            symbol: "sparkles"
            color: Theme.blue
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Kelvo"
            font.pixelSize: Theme.headline
            font.weight: Font.DemiBold
            color: Theme.primary
        }
    }

    Column {
        spacing: 4
        Text {
            objectName: "free"
            font.family: Theme.displayFamily
            text: Format.bytes(panel.breakdown.free)
            font.pixelSize: 28
            font.weight: Font.DemiBold
            color: Theme.primary
        }
        Text {
            objectName: "freeOf"
            text: "free of " + Format.bytes(panel.breakdown.total)
            font.pixelSize: Theme.callout
            color: Theme.secondary
        }
    }

    UsageBar {
        objectName: "usage"
        width: panel.width - 2 * panel.padding
        total: panel.breakdown.total
        free: panel.breakdown.free
    }

    Text {
        objectName: "lastScan"
        visible: panel.showsLastScan
        width: panel.width - 2 * panel.padding
        text: "Last scan: you can safely free " + Format.bytes(panel.safeBytes)
        font.pixelSize: Theme.callout
        color: Theme.primary
        wrapMode: Text.WordWrap
    }

    Rectangle {
        width: panel.width - 2 * panel.padding
        height: 1
        color: Theme.separator
    }

    RowLayout {
        width: panel.width - 2 * panel.padding
        PlainButton {
            objectName: "openKelvo"
            text: "Open Kelvo"
            onClicked: {
                Actions.openMainWindow()
                panel.opened()
            }
        }
        Item { Layout.fillWidth: true }
        PlainButton {
            objectName: "quit"
            text: "Quit"
            onClicked: Actions.quit()
        }
    }

    Text {
        text: "Kelvo only runs while it is open."
        font.pixelSize: Theme.caption
        color: Theme.secondary
    }
}
