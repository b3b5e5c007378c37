import QtQuick
import Kelvo

// A line of text whose changes cross-fade: the old text fades out where it
// stood while the new one fades in. `text` is always the newest text.
Item {
    id: fade
    property string text
    property font font
    property color color: Theme.primary
    readonly property alias shown: front

    implicitWidth: Math.max(front.implicitWidth, back.opacity > 0 ? back.implicitWidth : 0)
    implicitHeight: front.implicitHeight

    onTextChanged: {
        if (front.text === text) return
        back.text = front.text
        back.opacity = 1
        front.opacity = 0
        front.text = text
        back.opacity = 0
        front.opacity = 1
    }
    Component.onCompleted: front.text = text

    Text {
        id: back
        anchors.horizontalCenter: parent.horizontalCenter
        font: fade.font
        color: fade.color
        opacity: 0
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
    }
    Text {
        id: front
        objectName: "text"
        anchors.horizontalCenter: parent.horizontalCenter
        font: fade.font
        color: fade.color
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
    }
}
