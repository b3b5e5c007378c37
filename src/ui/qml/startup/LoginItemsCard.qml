import QtQuick
import QtQuick.Layouts
import Kelvo

// The user's login items, listed only when asked for ("Show Login Items"),
// with the way to manage them elsewhere.
Item {
    id: card
    required property StartupModel startup
    readonly property alias names: names

    implicitHeight: layout.implicitHeight + 40

    CardStyle { anchors.fill: parent; radius: 22 }

    ColumnLayout {
        id: layout
        x: 20
        y: 20
        width: card.width - 40
        spacing: 8

        Text {
            text: "Login items"
            font.pixelSize: Theme.headline
            font.weight: Font.DemiBold
            color: Theme.primary
        }
        Text {
            objectName: "explanation"
            Layout.fillWidth: true
            text: Format.words("macOS doesn't let apps list other apps' login items directly. Press the button to ask System Events (macOS will ask your permission), or manage them in System Settings.")
            font.pixelSize: Theme.callout
            color: Theme.secondary
            wrapMode: Text.WordWrap
        }
        Repeater {
            id: names
            model: card.startup.hasLoginItems ? card.startup.loginItems : []
            delegate: Row {
                required property string modelData
                spacing: 6
                Symbol {
                    name: "person.crop.circle.badge.checkmark"
                    size: Theme.body
                    color: Theme.secondary
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "loginItem"
                    text: parent.modelData
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.body
                    color: Theme.primary
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
        Text {
            objectName: "noneFound"
            visible: card.startup.hasLoginItems && card.startup.loginItems.length === 0
            text: "None found."
            font.pixelSize: Theme.body
            color: Theme.secondary
        }
        Text {
            objectName: "loginError"
            Layout.fillWidth: true
            visible: card.startup.hasLoginError
            text: card.startup.loginError
            textFormat: Text.PlainText
            font.pixelSize: Theme.caption
            color: Theme.orange
            wrapMode: Text.WordWrap
        }
        Row {
            spacing: 8
            PlainButton {
                objectName: "showLoginItems"
                text: "Show Login Items"
                onClicked: card.startup.loadLoginItems()
            }
            PlainButton {
                objectName: "openLoginItemsSettings"
                text: Format.words("Open Login Items Settings")
                onClicked: card.startup.openLoginItemsSettings()
            }
        }
    }
}
