import QtQuick
import QtQuick.Window
import Kelvo

// The tray panel's window: small, frameless, above other windows, opened by
// KelvoApp beside the tray icon and closed again when it loses focus.
Window {
    id: window
    property bool wasActive: false

    objectName: "panel"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: content.width
    height: content.implicitHeight
    color: Theme.window

    onActiveChanged: {
        if (active) {
            wasActive = true
        } else if (wasActive) {
            wasActive = false
            hide()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: Theme.separator
    }
    MenuBarContent {
        id: content
        onOpened: window.hide()
    }
}
