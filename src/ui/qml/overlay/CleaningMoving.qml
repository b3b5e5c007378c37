import QtQuick
import Kelvo

// The overlay while files move: the progress ring, "Moving to the Trash…",
// the count and the name of the item being moved. No buttons: a running
// clean-up cannot be stopped.
Column {
    id: moving
    // The overlay's displayed state: total, done, current.
    property var cleaning: ({ total: 0, done: 0, current: "", freed: 0, moved: 0, failed: 0 })
    // Counts up to each new `done` as the numbers roll.
    property real shownDone: cleaning.done
    Behavior on shownDone { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }

    readonly property alias ring: ring
    readonly property alias countText: count
    readonly property alias currentText: current

    spacing: 22

    CleaningProgressRing {
        id: ring
        objectName: "progressRing"
        anchors.horizontalCenter: parent.horizontalCenter
        progress: moving.cleaning.total > 0 ? moving.cleaning.done / moving.cleaning.total : 0
        // Turns on once the ring is on screen and stays on.
        Component.onCompleted: spin = true
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Moving to the Trash…"
        font.family: Theme.displayFamily
        font.pixelSize: 26
        font.weight: Font.Bold
        color: Theme.primary
    }
    Text {
        id: count
        objectName: "count"
        anchors.horizontalCenter: parent.horizontalCenter
        text: Math.round(moving.shownDone) + " of " + moving.cleaning.total
        font.pixelSize: Theme.title3
        color: Theme.secondary
    }
    Text {
        id: current
        objectName: "current"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, 360)
        text: moving.cleaning.current
        textFormat: Text.PlainText
        font.pixelSize: Theme.caption
        color: Theme.tertiary
        elide: Text.ElideMiddle
        maximumLineCount: 1
    }
}
