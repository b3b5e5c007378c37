import QtQuick
import Kelvo

// The Predict screen's verdict: a badge (a warning when the disk is predicted
// full within 60 days), the headline over its explanation, and the free-space
// chart once there are two snapshots to draw.
Item {
    id: card
    required property predictionValue prediction

    readonly property bool chartShown: prediction.freeSeries.length >= 2

    implicitHeight: Math.max(badge.height, texts.implicitHeight, chartShown ? chart.height : 0) + 44

    CardStyle { anchors.fill: parent; radius: 24 }

    IconBadge {
        id: badge
        objectName: "verdictBadge"
        x: 22
        anchors.verticalCenter: parent.verticalCenter
        size: 60
        symbol: card.prediction.warn ? "exclamationmark.triangle.fill" : "chart.line.uptrend.xyaxis"
        gradient: card.prediction.warn ? [Theme.orange, Theme.red] : [Theme.teal, Theme.blue]
    }

    Column {
        id: texts
        anchors.left: badge.right
        anchors.leftMargin: 18
        anchors.right: card.chartShown ? chart.left : parent.right
        anchors.rightMargin: card.chartShown ? 18 : 22
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Text {
            objectName: "headline"
            width: parent.width
            text: card.prediction.headline
            font.family: Theme.displayFamily
            font.pixelSize: 24
            font.weight: Font.Bold
            color: Theme.primary
            wrapMode: Text.WordWrap
        }
        Text {
            objectName: "detail"
            width: parent.width
            text: card.prediction.detail
            font.pixelSize: Theme.body
            color: Theme.secondary
            wrapMode: Text.WordWrap
        }
    }

    // The stroke's round caps reach past the 160 by 56 frame: the item is
    // larger by its inset so they are not cut.
    Sparkline {
        id: chart
        objectName: "sparkline"
        visible: card.chartShown
        inset: 2
        width: 160 + 2 * inset
        height: 56 + 2 * inset
        anchors.right: parent.right
        anchors.rightMargin: 22 - inset
        anchors.verticalCenter: parent.verticalCenter
        values: card.prediction.freeSeries
        color: Theme.blue
    }
}
