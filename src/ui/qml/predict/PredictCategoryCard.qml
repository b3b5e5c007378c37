import QtQuick
import Kelvo

// The Predict screen's growth by category: one row per category of the
// forecast, in its order (steepest growth first).
Item {
    id: card
    // PredictionValue.categories.
    property var rows: []

    readonly property alias rowItems: repeater

    implicitHeight: column.implicitHeight + 44

    CardStyle { anchors.fill: parent; radius: 24 }

    Column {
        id: column
        x: 22
        y: 22
        width: parent.width - 44
        spacing: 14

        Text {
            text: "Growth by category"
            font.pixelSize: Theme.headline
            font.weight: Font.DemiBold
            color: Theme.primary
        }

        Repeater {
            id: repeater
            model: card.rows
            delegate: PredictCategoryRow {
                required property var modelData
                width: parent ? parent.width : 0
                entry: modelData
            }
        }
    }
}
