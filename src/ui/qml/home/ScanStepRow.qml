import QtQuick
import Kelvo

// One step of a running scan: its state mark (a grey circle while pending, a
// spinner while running, a green check once done) and its name, which turns
// from secondary to primary once the step has started.
Row {
    id: row
    property string name
    // "pending", "running" or "done".
    property string stepState: "pending"
    readonly property bool done: stepState === "done"

    spacing: 10
    // Springs (0.5 s, no bounce) whenever the step turns done or stops being done.
    property real doneness: done ? 1 : 0
    Behavior on doneness { SpringAnimation { spring: Theme.spring(0.5); damping: Theme.damping(0.5, 1.0); epsilon: 0.002 } }

    Item {
        width: 16
        height: 16
        anchors.verticalCenter: parent.verticalCenter
        Symbol {
            objectName: "pendingMark"
            anchors.centerIn: parent
            visible: row.stepState === "pending"
            name: "circle"
            size: 14
            color: Theme.tertiary
        }
        ScanSpinner {
            objectName: "runningMark"
            anchors.centerIn: parent
            visible: row.stepState === "running"
            size: 13
            color: Theme.secondary
        }
        Symbol {
            objectName: "doneMark"
            anchors.centerIn: parent
            visible: row.doneness > 0.01
            opacity: row.doneness
            scale: 0.6 + 0.4 * row.doneness
            name: "checkmark.circle.fill"
            size: 15
            color: Theme.green
        }
    }
    Text {
        objectName: "name"
        anchors.verticalCenter: parent.verticalCenter
        text: row.name
        font.pixelSize: Theme.body
        color: row.stepState === "pending" ? Theme.secondary : Theme.primary
    }
}
