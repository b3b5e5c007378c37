import QtQuick
import QtQuick.Templates as T
import Kelvo

// A button in link style: accent-coloured text, underlined while hovered.
T.Button {
    id: button
    padding: 2
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    hoverEnabled: true

    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        font.pixelSize: Theme.body
        font.underline: button.hovered
        // Only when the button is given less than its text's width.
        elide: Text.ElideMiddle
        color: button.down ? Qt.darker(Theme.blue, 1.2) : Theme.blue
    }
    background: Item {}
}
