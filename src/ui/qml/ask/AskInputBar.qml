import QtQuick
import QtQuick.Templates as T
import Kelvo

// The Ask screen's input: a plain field ("Ask about your storage…") and the
// send button. Return and the button both submit; the button takes no input
// that is only spaces, and stays usable while an answer is pending.
Item {
    id: bar
    // The field's text; the owner keeps it and sets it back.
    property string text
    signal edited(string text)
    signal submitted()

    readonly property alias field: field
    readonly property alias sendButton: send

    implicitHeight: Math.max(field.implicitHeight, send.implicitHeight) + 28

    CardStyle { anchors.fill: parent; radius: 20 }

    TextInput {
        id: field
        objectName: "field"
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.right: send.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: bar.text
        font.pixelSize: Theme.title3
        color: Theme.primary
        selectByMouse: true
        clip: true
        focus: true
        onTextEdited: bar.edited(text)
        onAccepted: bar.submitted()

        Text {
            visible: field.text === "" && !field.preeditText
            text: "Ask about your storage\u2026"
            font: field.font
            color: Theme.tertiary
        }
    }

    T.Button {
        id: send
        objectName: "send"
        x: bar.width - width - 14
        anchors.verticalCenter: parent.verticalCenter
        enabled: AskText.sendable(bar.text)
        opacity: enabled ? 1 : 0.4
        padding: 0
        focusPolicy: Qt.NoFocus
        implicitWidth: 30
        implicitHeight: 30
        contentItem: GradientSymbol {
            symbol: "arrow.up.circle.fill"
            pixelSize: 28
            color: Theme.purple
        }
        background: Item {}
        onClicked: bar.submitted()
    }
}
