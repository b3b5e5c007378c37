import QtQuick
import Kelvo

// The sidebar's footer: how full the disk is, and the free and total bytes.
Item {
    id: footer
    readonly property var breakdown: AppModel.breakdown
    readonly property alias text: caption.text

    implicitHeight: column.implicitHeight + 24

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        UsageBar {
            width: parent.width
            total: footer.breakdown.total
            free: footer.breakdown.free
        }
        Text {
            id: caption
            width: parent.width
            text: Format.bytes(footer.breakdown.free) + " free of " + Format.bytes(footer.breakdown.total)
            font.pixelSize: Theme.caption
            color: Theme.secondary
            elide: Text.ElideRight
        }
    }
}
