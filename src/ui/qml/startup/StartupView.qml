import QtQuick
import QtQuick.Templates as T
import Kelvo

// The Startup Items screen: what starts when the user logs in. The launch
// agents (read again each time the screen is shown, and by the refresh
// button) with a switch each, the login items on request, and Kelvo's own
// open-at-login switch. Its model comes and goes with the screen.
Item {
    id: view
    readonly property alias startup: screenModel
    readonly property alias agents: agents
    readonly property alias loginItems: loginItems
    readonly property alias openAtLogin: openAtLogin

    StartupModel { id: screenModel }

    Component.onCompleted: screenModel.reload()

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 56
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        T.ScrollBar.vertical: T.ScrollBar {
            id: bar
            policy: T.ScrollBar.AlwaysOn
            implicitWidth: 10
            padding: 2
            visible: bar.size < 1
            contentItem: Rectangle {
                implicitWidth: 6
                radius: 3
                color: Theme.alpha(Theme.primary, 0.28)
            }
        }

        Column {
            id: column
            x: 28
            y: 28
            width: flick.width - 56
            spacing: 16

            ScreenHeader {
                width: parent.width
                title: "Startup Items"
                subtitle: "What starts when you log in. Disabling takes effect now and stays off at the next login."
            }
            StartupAgentsCard {
                id: agents
                width: parent.width
                startup: screenModel
            }
            LoginItemsCard {
                id: loginItems
                width: parent.width
                startup: screenModel
            }
            OpenAtLoginCard {
                id: openAtLogin
                width: parent.width
                startup: screenModel
            }
        }
    }
}
