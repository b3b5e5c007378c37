import QtQuick
import Kelvo

// One category's growth: its badge and name, a bar as long as its share of
// the fastest-changing category's rate (at least 6 points), and the weekly
// figure.
Item {
    id: row
    // {category, title, symbol, rate, weekly, share} of PredictionValue.categories.
    required property var entry

    readonly property color tint: Categories.color(entry.category)
    readonly property var gradientColors: [Theme.alpha(tint, 0.7), tint]
    readonly property alias barWidth: bar.width

    objectName: "categoryRow-" + entry.category
    implicitHeight: 30

    IconBadge {
        id: badge
        anchors.verticalCenter: parent.verticalCenter
        size: 30
        symbol: row.entry.symbol
        gradient: row.gradientColors
    }

    Text {
        id: name
        objectName: "name"
        x: badge.width + 12
        width: 90
        anchors.verticalCenter: parent.verticalCenter
        text: row.entry.title
        font.pixelSize: Theme.body
        color: Theme.primary
        elide: Text.ElideRight
    }

    Item {
        id: track
        x: name.x + name.width + 12
        width: Math.max(0, weekly.x - 12 - x)
        height: 10
        anchors.verticalCenter: parent.verticalCenter

        GradientBox {
            id: bar
            objectName: "bar"
            height: parent.height
            width: Math.max(6, row.entry.share * track.width)
            radius: height / 2
            colors: row.gradientColors
        }
    }

    Text {
        id: weekly
        objectName: "weekly"
        x: row.width - width
        width: 130
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        text: row.entry.weekly
        font.family: Theme.figuresFamily
        font.pixelSize: Theme.callout
        color: Theme.primary
    }
}
