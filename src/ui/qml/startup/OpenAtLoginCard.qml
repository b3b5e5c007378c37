import QtQuick
import QtQuick.Layouts
import Kelvo

// Kelvo's own open-at-login switch, with its note and the message of a
// change that failed.
Item {
    id: card
    required property StartupModel startup

    implicitHeight: layout.implicitHeight + 40

    CardStyle { anchors.fill: parent; radius: 22 }

    ColumnLayout {
        id: layout
        x: 20
        y: 20
        width: card.width - 40
        spacing: 8

        Text {
            text: "Kelvo itself"
            font.pixelSize: Theme.headline
            font.weight: Font.DemiBold
            color: Theme.primary
        }
        ToggleSwitch {
            objectName: "openAtLogin"
            text: "Open Kelvo at login"
            checked: card.startup.openAtLogin
            onFlipped: requested => card.startup.setOpenAtLogin(requested)
        }
        Text {
            Layout.fillWidth: true
            text: "Off by default. If turned on, Kelvo opens a normal visible window at login; it still does nothing in the background."
            font.pixelSize: Theme.caption
            color: Theme.secondary
            wrapMode: Text.WordWrap
        }
        Text {
            objectName: "selfError"
            Layout.fillWidth: true
            visible: card.startup.hasSelfError
            text: card.startup.selfError
            textFormat: Text.PlainText
            font.pixelSize: Theme.caption
            color: Theme.orange
            wrapMode: Text.WordWrap
        }
    }
}
