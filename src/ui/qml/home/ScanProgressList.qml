pragma ComponentBehavior: Bound
import QtQuick
import Kelvo

// The live progress of a running scan: one row per step, the number of files
// examined and the path being looked at. It shows `progress`, one consistent
// copy of the scan's progress ({files, current, steps: [{name, state}]});
// AppModel takes that copy under the progress lock every 0.15 s while the
// scan runs, so nothing here ever touches the scan's threads.
Column {
    id: list
    property var progress: ({ files: 0, current: "", steps: [] })
    readonly property alias steps: steps
    readonly property alias filesText: files
    readonly property alias currentText: current

    spacing: 10

    Repeater {
        id: steps
        // Rows are identified by their position in the list.
        model: list.progress.steps.length
        delegate: ScanStepRow {
            required property int index
            readonly property var step: list.progress.steps[index]
            objectName: "step-" + index
            name: step ? step.name : ""
            stepState: step ? step.state : "pending"
        }
    }

    Item {
        width: files.implicitWidth
        height: files.implicitHeight + 6
        Text {
            id: files
            objectName: "filesExamined"
            y: 6
            text: Format.count(list.progress.files) + " files examined"
            font.pixelSize: Theme.callout
            color: Theme.secondary
        }
    }

    Text {
        id: current
        objectName: "currentPath"
        width: Math.min(implicitWidth, 380, list.width)
        text: list.progress.current === "" ? "" : Format.path(list.progress.current)
        textFormat: Text.PlainText
        font.pixelSize: Theme.caption
        color: Theme.tertiary
        elide: Text.ElideMiddle
        maximumLineCount: 1
    }
}
