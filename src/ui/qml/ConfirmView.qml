import QtQuick
import Kelvo

// The review-before-cleaning sheet of a plan. A plain stand-in until it is
// built: its heading and "Cancel".
Item {
    required property string planId

    Column {
        anchors.centerIn: parent
        spacing: 16
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Review before cleaning"
            font.pixelSize: Theme.title2
            font.weight: Font.DemiBold
            color: Theme.primary
        }
        PlainButton {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Cancel"
            onClicked: AppModel.closeSheet()
        }
    }
}
