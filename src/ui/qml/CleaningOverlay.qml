import QtQuick
import Kelvo

// The clean-up overlay over the whole window while AppModel.cleaning is set;
// a plain stand-in until its own screen is built: the plan's title, the
// progress, and "Done" once finished.
Rectangle {
    id: overlay
    readonly property var cleaning: AppModel.cleaning

    color: Qt.rgba(0, 0, 0, Theme.dark ? 0.45 : 0.25)

    // Swallows clicks meant for what lies below.
    TapHandler {}

    Item {
        anchors.centerIn: parent
        width: 380
        height: column.implicitHeight + 48
        CardStyle { anchors.fill: parent; radius: 24 }
        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 14
            Text {
                width: parent.width
                text: overlay.cleaning.planTitle
                font.pixelSize: Theme.title2
                font.weight: Font.DemiBold
                color: Theme.primary
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
            }
            UsageBar {
                width: parent.width
                total: Math.max(1, overlay.cleaning.total)
                free: Math.max(1, overlay.cleaning.total) - overlay.cleaning.done
            }
            PlainButton {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: overlay.cleaning.finished
                text: "Done"
                onClicked: AppModel.dismissCleaning()
            }
        }
    }
}
