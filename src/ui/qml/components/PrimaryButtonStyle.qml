import QtQuick
import QtQuick.Templates as T
import Kelvo

// A button drawn in `PrimaryButtonStyle`, the gradient capsule of a screen's
// main action: white semibold label, gradient of `colors` (at least one; the
// first also tints the shadow), shrinking to 0.96 while pressed with its
// shadow tightening on the same spring. A disabled button looks the same and
// only stops responding.
T.Button {
    id: button
    property var colors: [Theme.blue, Theme.purple]
    // Optional symbol before the label.
    property string symbol

    readonly property color shadowTint: colors.length > 0 ? colors[0] : Theme.blue
    readonly property alias shadow: shadow

    leftPadding: 34
    rightPadding: 34
    topPadding: 15
    bottomPadding: 15
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    scale: pressed ? 0.96 : 1

    Behavior on scale {
        SpringAnimation { spring: Theme.spring(0.3); damping: Theme.damping(0.3, 0.6); epsilon: 0.001 }
    }

    contentItem: Row {
        spacing: 8
        Symbol {
            visible: button.symbol !== ""
            name: button.symbol
            size: 18
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: button.text
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    background: Item {
        SoftShadow {
            id: shadow
            x: -padding
            y: -padding
            width: parent.width + 2 * padding
            height: parent.height + 2 * padding
            cornerRadius: parent.height / 2
            blur: button.pressed ? 4 : 14
            offsetY: button.pressed ? 2 : 6
            color: Theme.alpha(button.shadowTint, 0.35)
            Behavior on blur {
                SpringAnimation { spring: Theme.spring(0.3); damping: Theme.damping(0.3, 0.6); epsilon: 0.01 }
            }
            Behavior on offsetY {
                SpringAnimation { spring: Theme.spring(0.3); damping: Theme.damping(0.3, 0.6); epsilon: 0.01 }
            }
        }
        GradientBox {
            anchors.fill: parent
            radius: height / 2
            colors: button.colors
        }
        FocusRing { control: button; shapeRadius: button.height / 2 }
    }
}
