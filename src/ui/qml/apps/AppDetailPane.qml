import QtQuick
import Kelvo

// The Applications screen's detail pane: "Choose an app" until one is
// chosen; then its icon, name and place, the sizes of the application and
// its leftovers with their sum, the leftovers card, the warning before one of
// the system's own applications, and "Review & Uninstall…", which opens the
// uninstall plan in the review sheet.
Item {
    id: pane
    required property AppsModel apps

    readonly property alias summary: summary
    readonly property alias leftoversCard: card
    readonly property alias uninstallButton: uninstall

    Column {
        objectName: "chooseAnApp"
        anchors.centerIn: parent
        visible: !pane.apps.hasSelection
        spacing: 10
        GradientSymbol {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            symbol: "app.badge.fill"
            pixelSize: 54
            color: Theme.indigo
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Choose an app"
            font.pixelSize: Theme.title3
            color: Theme.secondary
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: pane.apps.hasSelection
        contentWidth: width
        contentHeight: column.implicitHeight + 56
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 28
            y: 28
            width: flick.width - 56
            spacing: 16

            Row {
                spacing: 14
                width: parent.width
                AppIconView {
                    width: 64
                    height: 64
                    anchors.verticalCenter: parent.verticalCenter
                    image: pane.apps.selectedIcon
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 78
                    spacing: 2
                    Text {
                        objectName: "appName"
                        width: parent.width
                        text: pane.apps.selectedName
                        textFormat: Text.PlainText
                        font.family: Theme.displayFamily
                        font.pixelSize: 22
                        font.weight: Font.Bold
                        color: Theme.primary
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "appPath"
                        width: parent.width
                        text: pane.apps.selectedPath
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.caption
                        color: Theme.secondary
                        elide: Text.ElideMiddle
                    }
                }
            }

            Text {
                id: summary
                objectName: "summary"
                width: parent.width
                text: "App " + Format.bytes(pane.apps.appSize) + " + leftovers " + Format.bytes(pane.apps.leftoversSize)
                      + " = " + Format.bytes(pane.apps.totalSize)
                font.pixelSize: Theme.title3
                color: Theme.primary
                wrapMode: Text.WordWrap
            }

            LeftoversCard {
                id: card
                width: parent.width
                apps: pane.apps
            }

            Row {
                objectName: "appleWarning"
                visible: pane.apps.appleWarning
                spacing: 6
                Symbol {
                    name: "exclamationmark.triangle"
                    size: Theme.body
                    color: Theme.orange
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: "This is an Apple app. Make sure you really want to remove it."
                    font.pixelSize: Theme.body
                    color: Theme.orange
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            PrimaryButtonStyle {
                id: uninstall
                objectName: "uninstall"
                text: "Review & Uninstall\u2026"
                symbol: "trash"
                colors: [Theme.red, Theme.orange]
                onClicked: pane.apps.uninstall()
            }

            Text {
                width: parent.width
                text: "You'll see the full list first. Everything moves to the Trash and can be restored from History."
                font.pixelSize: Theme.caption
                color: Theme.secondary
                wrapMode: Text.WordWrap
            }
        }
    }
}
