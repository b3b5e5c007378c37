import QtQuick
import Kelvo

// `CategoryLegend`: all seven categories in ring order, each with its colour
// dot, title and bytes (zero bytes when it holds nothing).
Row {
    id: legend
    property var breakdown: ({ total: 0, free: 0, categories: [] })

    spacing: 18

    // One entry per category, in ring order: { category, bytes }.
    readonly property var items: {
        const cats = breakdown && breakdown.categories ? breakdown.categories : []
        return Categories.all.map(category => {
            const found = cats.find(c => c.category === category)
            return { category: category, bytes: found ? found.bytes : 0 }
        })
    }

    Repeater {
        model: legend.items
        delegate: Row {
            id: item
            required property var modelData
            readonly property string category: modelData.category
            readonly property color tint: Categories.color(category)
            objectName: "legend-" + category
            spacing: 6

            GradientBox {
                width: 9
                height: 9
                radius: 4.5
                colors: [Theme.alpha(item.tint, 0.7), item.tint]
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    text: Categories.title(item.category)
                    font.pixelSize: Theme.caption
                    font.weight: Font.Medium
                    color: Theme.primary
                }
                Text {
                    objectName: "bytes"
                    text: Format.bytes(item.modelData.bytes)
                    font.pixelSize: Theme.caption2
                    color: Theme.secondary
                }
            }
        }
    }
}
