import QtQuick
import QtQuick.Templates as T
import Kelvo

// A suggested question of the Ask screen: a sparkle and the question on a
// capsule of the cards' material. Like the send button it takes no focus, so
// the keyboard stays with the input field.
T.Button {
    id: button
    focusPolicy: Qt.NoFocus
    leftPadding: 14
    rightPadding: 14
    topPadding: 9
    bottomPadding: 9
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: Row {
        spacing: 6
        Symbol {
            name: "sparkle"
            size: Theme.body
            color: Theme.primary
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: button.text
            font.pixelSize: Theme.body
            color: Theme.primary
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    background: Rectangle {
        radius: height / 2
        color: button.down ? Theme.alpha(Theme.primary, Theme.dark ? 0.18 : 0.1) : Theme.material
        border.width: 1
        border.color: Theme.alpha(Theme.primary, 0.07)
    }
}
