import QtQuick
import Kelvo

// The sheet of one finding. A plain stand-in until it is built: the finding's
// identity and "Done".
Item {
    id: sheet
    required property string findingId

    Column {
        anchors.centerIn: parent
        spacing: 16
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: sheet.findingId
            font.pixelSize: Theme.title2
            font.weight: Font.DemiBold
            color: Theme.primary
        }
        PlainButton {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Done"
            onClicked: AppModel.closeSheet()
        }
    }
}
