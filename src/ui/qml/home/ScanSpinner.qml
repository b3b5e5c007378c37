pragma ComponentBehavior: Bound
import QtQuick
import Kelvo

// A small spinning progress indicator: eight bars around a centre, fading
// from the leading one, turning in eighths.
Item {
    id: spinner
    property real size: 14
    property color color: Theme.primary

    implicitWidth: size
    implicitHeight: size

    Item {
        id: wheel
        anchors.fill: parent
        Repeater {
            model: 8
            delegate: Rectangle {
                id: bar
                required property int index
                x: (spinner.size - width) / 2
                y: 0
                width: Math.max(1.5, spinner.size * 0.13)
                height: spinner.size * 0.3
                radius: width / 2
                color: spinner.color
                opacity: 1 - index * 0.11
                transform: Rotation {
                    origin.x: bar.width / 2
                    origin.y: spinner.size / 2
                    angle: -bar.index * 45
                }
            }
        }
        RotationAnimation on rotation {
            running: spinner.visible
            from: 0
            to: 360
            duration: 800
            loops: Animation.Infinite
        }
    }
}
