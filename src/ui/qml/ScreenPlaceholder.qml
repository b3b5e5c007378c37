import QtQuick
import Kelvo

// A destination that is not built yet: its symbol and its title, centred.
Item {
    id: placeholder
    // The destination's raw value.
    property string screen
    readonly property string title: ScreenCatalog.title(screen)

    Column {
        anchors.centerIn: parent
        spacing: 14
        IconBadge {
            anchors.horizontalCenter: parent.horizontalCenter
            readonly property var entry: ScreenCatalog.rows[placeholder.screen]
            symbol: entry ? entry.symbol : ""
            size: 64
            gradient: {
                const c = Theme.named(entry ? entry.color : "blue")
                return [Theme.alpha(c, 0.7), c]
            }
        }
        Text {
            objectName: "placeholderTitle"
            font.family: Theme.displayFamily
            anchors.horizontalCenter: parent.horizontalCenter
            text: placeholder.title
            font.pixelSize: 28
            font.weight: Font.Bold
            color: Theme.primary
        }
    }
}
