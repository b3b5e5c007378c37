pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import QtQuick.Templates as T
import Kelvo

// "Open Folder": a button sized to its label that opens a menu of places. Each
// replaces the whole stack by one folder and measures it: "Home", the
// profile's "Applications" and "Library", or "Choose…", a folder picked in the
// folder chooser, which opens at the folder shown (cancelling it changes
// nothing).
PlainButton {
    id: button
    required property DiskMapModel vm

    readonly property alias menu: menu
    // The folder chooser while it is open, else null.
    property FolderDialog chooser: null

    text: "Open Folder"
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    onClicked: menu.open()

    // "Choose…": a chooser made afresh each time, since a folder dialog goes
    // to its starting folder only the first time it shows; it starts at the
    // folder shown.
    function choose() {
        if (chooser) return
        chooser = chooserComponent.createObject(button, { currentFolder: FileActions.diskMapFolder(vm) })
        chooser.open()
    }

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
            if (place === "") button.choose()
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

    Component {
        id: chooserComponent
        FolderDialog {
            id: dialog
            objectName: "folderChooser"
            title: "Choose a Folder"
            // Qt's own chooser (used where the desktop offers none) selects a
            // sub-folder by itself whenever it changes folders, so "Open"
            // would take a folder the user never picked: its list is cleared
            // of that selection, and "Open" takes the folder the chooser is
            // in unless the user has picked one in the list since.
            // That list, found in the window's overlay while the chooser shows.
            property ListView list: null
            function findList(item) {
                if (!item) return null
                if (item.objectName === "folderDialogListView" && item instanceof ListView) return item
                for (let i = 0; i < item.children.length; ++i) {
                    const found = findList(item.children[i])
                    if (found) return found
                }
                return null
            }
            function forgetSelection() {
                if (!list) list = findList(button.Window.window ? button.Window.window.contentItem : null)
                if (list) list.currentIndex = -1
            }
            // The chooser selects in its new folder just before it reports it.
            onCurrentFolderChanged: forgetSelection()
            onAccepted: button.vm.openFolderUrl(list && list.currentIndex < 0 ? currentFolder : selectedFolder)
            onVisibleChanged: {
                if (visible) {
                    forgetSelection()
                    return
                }
                button.chooser = null
                dialog.destroy()
            }
        }
    }
}
