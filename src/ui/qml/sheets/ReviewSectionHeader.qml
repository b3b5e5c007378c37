import QtQuick
import Kelvo

// A plan section's header in the review sheet: its symbol, its title and the
// total size of all its entries, ticked or not.
Item {
    id: header
    property string symbol
    property string title
    property real size

    implicitHeight: 34

    Row {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 5
        spacing: 7
        Symbol {
            name: header.symbol
            size: Theme.headline
            color: Theme.blue
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "sectionTitle"
            text: header.title + " \u00B7 " + Format.bytes(header.size)
            textFormat: Text.PlainText
            font.pixelSize: Theme.headline
            font.weight: Font.DemiBold
            color: Theme.primary
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
