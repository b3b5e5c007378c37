import QtQuick
import Kelvo

// One promise of the onboarding page: a symbol filled with its colour's
// gradient in a 34-point column, beside a headline and a text that wraps over
// as many lines as it needs (never cut).
Row {
    id: point
    property string symbol
    property color tint: Theme.blue
    property string title
    property string text

    readonly property alias titleItem: titleText
    readonly property alias textItem: bodyText

    spacing: 14

    GradientSymbol {
        id: icon
        width: 34
        height: 24
        pixelSize: Theme.title2 + 5
        symbol: point.symbol
        color: point.tint
    }
    Column {
        width: point.width - icon.width - point.spacing
        spacing: 2
        Text {
            id: titleText
            objectName: "title"
            width: parent.width
            text: point.title
            font.pixelSize: Theme.headline
            font.weight: Font.DemiBold
            color: Theme.primary
            wrapMode: Text.WordWrap
        }
        Text {
            id: bodyText
            objectName: "text"
            width: parent.width
            text: point.text
            font.pixelSize: Theme.callout
            color: Theme.secondary
            wrapMode: Text.WordWrap
        }
    }
}
