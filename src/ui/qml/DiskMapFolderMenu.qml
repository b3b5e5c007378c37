pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import QtQuick.Templates as T
import Kelvo

// "Open Folder": a button sized to its label that opens a menu of places. Each
// replaces the whole stack by one folder and measures it: "Home", the
// profile's "Applications" and "Library", or "Choose…", a folder picked in the
// folder chooser (cancelling it changes nothing).
PlainButton {
    id: button
    required property DiskMapModel vm

    readonly property alias menu: menu
    readonly property alias chooser: chooser

    text: "Open Folder"
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    onClicked: menu.open()

    // `place` is a DiskMapModel.openPlace name; "" opens the chooser.
    component PlaceItem: T.MenuItem {
        id: item
        property string place
        implicitWidth: Math.max(150, implicitContentWidth + 24)
        implicitHeight: 26
        padding: 0
        contentItem: Text {
            leftPadding: 12
            text: item.text
            font.pixelSize: Theme.body
            color: item.highlighted ? "white" : Theme.primary
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 5
            color: item.highlighted ? Theme.blue : "transparent"
        }
        onTriggered: {
            if (place === "") chooser.open()
            else button.vm.openPlace(place)
        }
    }

    T.Menu {
        id: menu
        objectName: "folderMenu"
        y: button.height + 4
        x: button.width - width
        padding: 5
        implicitWidth: 170
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding

        contentItem: ListView {
            implicitHeight: contentHeight
            model: menu.contentModel
            interactive: false
            clip: true
        }
        background: Rectangle {
            radius: 8
            color: Theme.control
            border.width: 1
            border.color: Theme.separator
        }

        PlaceItem { objectName: "menuHome"; text: "Home"; place: "home" }
        PlaceItem { objectName: "menuApplications"; text: "Applications"; place: "applications" }
        PlaceItem { objectName: "menuLibrary"; text: "Library"; place: "library" }
        PlaceItem { objectName: "menuChoose"; text: "Choose\u2026"; place: "" }
    }

    FolderDialog {
        id: chooser
        objectName: "folderChooser"
        title: "Choose a Folder"
        onAccepted: button.vm.openFolderUrl(selectedFolder)
    }
}
