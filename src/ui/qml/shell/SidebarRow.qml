import QtQuick
import Kelvo

// One line of the sidebar: a section header, or a destination's row with its
// symbol filled with a gradient of its colour, then its title.
Item {
    id: row
    // { header, screen } from ScreenCatalog.entries.
    required property var modelData
    property bool selected: false
    signal clicked()

    readonly property string screen: modelData.screen
    readonly property bool isHeader: screen === ""
    readonly property var entry: ScreenCatalog.rows[screen] || { title: "", symbol: "", color: "blue" }
    readonly property string title: isHeader ? modelData.header : entry.title

    objectName: isHeader ? "header-" + modelData.header : "row-" + screen
    implicitHeight: isHeader ? 28 : 30

    Text {
        visible: row.isHeader
        x: 10
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 5
        text: row.title
        font.pixelSize: Theme.caption
        font.weight: Font.DemiBold
        color: Theme.tertiary
    }

    Rectangle {
        visible: !row.isHeader
        anchors.fill: parent
        radius: 7
        color: row.selected ? Theme.alpha(Theme.primary, Theme.dark ? 0.12 : 0.09)
                            : hover.hovered ? Theme.alpha(Theme.primary, 0.04) : "transparent"

        GradientSymbol {
            id: icon
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            pixelSize: 16
            symbol: row.entry.symbol
            color: Theme.named(row.entry.color)
        }
        Text {
            anchors.left: icon.right
            anchors.leftMargin: 9
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: row.title
            font.pixelSize: Theme.body
            font.weight: row.selected ? Font.Medium : Font.Normal
            color: Theme.primary
            elide: Text.ElideRight
        }

        HoverHandler { id: hover }
        TapHandler { onTapped: row.clicked() }
    }
}
