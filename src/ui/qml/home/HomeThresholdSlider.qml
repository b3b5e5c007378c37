import QtQuick
import QtQuick.Templates as T
import Kelvo

// The Large-files threshold as a slider, 50 to 5000 MB in steps of 50: a thin
// track filled up to the value and a round knob.
T.Slider {
    id: slider
    from: 50
    to: 5000
    stepSize: 50
    snapMode: T.Slider.SnapAlways
    implicitWidth: 200
    implicitHeight: 20
    focusPolicy: Qt.StrongFocus

    background: Item {
        x: slider.leftPadding
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: slider.availableWidth
        height: 4
        Rectangle {
            anchors.fill: parent
            radius: 2
            color: Theme.alpha(Theme.primary, 0.12)
        }
        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: Theme.blue
        }
    }
    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: 18
        height: 18
        radius: 9
        color: slider.pressed ? Theme.controlPressed : Theme.control
        border.width: 1
        border.color: Theme.alpha(Theme.primary, 0.16)
        SoftShadow {
            z: -1
            x: -padding
            y: -padding
            width: parent.width + 2 * padding
            height: parent.height + 2 * padding
            cornerRadius: 9
            blur: 3
            offsetY: 1
            color: Qt.rgba(0, 0, 0, 0.18)
        }
    }
}
