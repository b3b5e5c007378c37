import QtQuick
import QtQuick.Templates as T
import Kelvo

// An on/off switch with an optional label before it. It shows `checked` as
// its owner gives it and never flips itself: a click asks the owner with
// `flipped(requested)`, and the owner's state decides what it shows next.
// A disabled one is faded and takes no clicks.
T.AbstractButton {
    id: toggle

    signal flipped(bool requested)

    implicitWidth: (label.text !== "" ? label.implicitWidth + 10 : 0) + track.width
    implicitHeight: Math.max(track.height, label.implicitHeight)
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.45
    onClicked: flipped(!checked)

    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checked

    Text {
        id: label
        visible: text !== ""
        anchors.verticalCenter: parent.verticalCenter
        text: toggle.text
        font.pixelSize: Theme.body
        color: Theme.primary
    }
    Rectangle {
        id: track
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 38
        height: 22
        radius: height / 2
        color: toggle.checked ? Theme.blue : Theme.alpha(Theme.primary, Theme.dark ? 0.22 : 0.16)
        border.width: toggle.visualFocus ? 2 : 0
        border.color: Theme.blue
        Behavior on color { ColorAnimation { duration: 140 } }

        Rectangle {
            y: 2
            x: toggle.checked ? track.width - width - 2 : 2
            width: track.height - 4
            height: width
            radius: width / 2
            color: toggle.down ? "#F0F0F2" : "#FFFFFF"
            Behavior on x { NumberAnimation { duration: 140; easing.type: Easing.OutCubic } }
        }
    }
}
