import QtQuick
import Kelvo

// One block of the How Kelvo Works page: a symbol badge (its colour fading in
// from the top) beside a headline and a text that wraps over as many lines as
// it needs, on a card as wide as the page's column. The card grows with the
// text; nothing is cut off.
Item {
    id: block
    property string symbol
    property color tint: Theme.blue
    property string title
    property string text

    readonly property alias titleItem: titleText
    readonly property alias textItem: bodyText

    implicitHeight: row.implicitHeight + 40

    CardStyle {
        anchors.fill: parent
        radius: 22
    }
    Row {
        id: row
        x: 20
        y: 20
        width: block.width - 40
        spacing: 16
        IconBadge {
            id: badge
            symbol: block.symbol
            size: 44
            vertical: true
            gradient: [Theme.alpha(block.tint, 0.7), block.tint]
        }
        Column {
            width: row.width - badge.width - row.spacing
            spacing: 4
            Text {
                id: titleText
                objectName: "title"
                width: parent.width
                text: block.title
                font.pixelSize: Theme.headline
                font.weight: Font.DemiBold
                color: Theme.primary
                wrapMode: Text.WordWrap
            }
            Text {
                id: bodyText
                objectName: "text"
                width: parent.width
                text: block.text
                font.pixelSize: Theme.body
                color: Theme.secondary
                wrapMode: Text.WordWrap
            }
        }
    }
}
