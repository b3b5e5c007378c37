import QtQuick
import QtQuick.Layouts
import Kelvo

// The preview over a sheet while its FilePreview shows a file: the picture,
// the start of the text, or the facts, with the file's name and "Close".
// Escape, Space, a click outside the panel or "Close" close it (the sheet stays).
FocusScope {
    id: panel
    required property FilePreview preview

    visible: preview.shown
    // While shown it takes the keys; once closed they go back to the sheet,
    // whose focus scope keeps the active focus.
    focus: preview.shown
    onVisibleChanged: if (visible) forceActiveFocus()
    // Every key stops here while the preview shows: Return in particular must
    // never reach the sheet's default action below it.
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Space) preview.close()
        event.accepted = true
    }

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(0, 0, 0, Theme.dark ? 0.5 : 0.28)
        MouseArea {
            anchors.fill: parent
            onClicked: panel.preview.close()
        }
    }

    Rectangle {
        objectName: "previewCard"
        anchors.fill: parent
        anchors.margins: 28
        radius: 12
        color: Theme.window
        border.width: 1
        border.color: Theme.separator
        // Clicks on the card stay on it.
        MouseArea { anchors.fill: parent }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Text {
                    objectName: "previewName"
                    Layout.fillWidth: true
                    text: panel.preview.name
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.headline
                    font.weight: Font.DemiBold
                    color: Theme.primary
                    elide: Text.ElideMiddle
                }
                PlainButton {
                    objectName: "previewClose"
                    text: "Close"
                    focusPolicy: Qt.NoFocus
                    onClicked: panel.preview.close()
                }
            }

            PreviewImage {
                objectName: "previewImage"
                visible: panel.preview.kind === "image"
                Layout.fillWidth: true
                Layout.fillHeight: true
                preview: panel.preview
            }

            Rectangle {
                visible: panel.preview.kind === "text"
                Layout.fillWidth: true
                Layout.fillHeight: true
                radius: 8
                color: Theme.dark ? "#141416" : "#FFFFFF"
                border.width: 1
                border.color: Theme.separator
                clip: true
                Flickable {
                    id: textFlick
                    anchors.fill: parent
                    anchors.margins: 10
                    contentWidth: width
                    contentHeight: previewText.implicitHeight
                    boundsBehavior: Flickable.StopAtBounds
                    Text {
                        id: previewText
                        objectName: "previewText"
                        width: textFlick.width
                        text: panel.preview.text + (panel.preview.truncated ? "\n\u2026" : "")
                        textFormat: Text.PlainText
                        wrapMode: Text.WrapAnywhere
                        font.family: "monospace"
                        font.pixelSize: Theme.callout
                        color: Theme.primary
                    }
                }
            }

            ColumnLayout {
                visible: panel.preview.kind === "facts"
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 10
                // Filling the width too: a layout whose items all keep their
                // own width stays as narrow as they are, at the leading edge.
                Item { Layout.fillHeight: true; Layout.fillWidth: true }
                Symbol {
                    objectName: "previewPlaceholder"
                    Layout.alignment: Qt.AlignHCenter
                    name: "doc.fill"
                    size: 56
                    color: Theme.tertiary
                }
                Text {
                    objectName: "previewNote"
                    Layout.alignment: Qt.AlignHCenter
                    visible: text !== ""
                    text: panel.preview.note
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.callout
                    color: Theme.secondary
                }
                Item { Layout.fillHeight: true }
            }

            // The facts, under every kind of preview.
            GridLayout {
                objectName: "previewFacts"
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 14
                rowSpacing: 4
                Repeater {
                    model: panel.preview.facts
                    delegate: Text {
                        required property var modelData
                        required property int index
                        Layout.row: index
                        Layout.column: 0
                        Layout.alignment: Qt.AlignRight
                        text: modelData.label
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.caption
                        color: Theme.secondary
                    }
                }
                Repeater {
                    model: panel.preview.facts
                    delegate: Text {
                        required property var modelData
                        required property int index
                        Layout.row: index
                        Layout.column: 1
                        Layout.fillWidth: true
                        text: modelData.value
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.caption
                        color: Theme.primary
                        elide: Text.ElideMiddle
                    }
                }
            }
        }
    }
}
