pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kelvo

// The Disk Map's navigation row: back, the breadcrumb of the stack ("~" for
// home first, then each folder's name after a chevron; each goes back to its
// folder), and the "Open Folder" menu at the trailing end.
Item {
    id: row
    required property DiskMapModel vm

    readonly property alias backButton: back
    readonly property alias crumbs: crumbs
    readonly property alias folderMenu: menu

    implicitHeight: Math.max(back.implicitHeight, menu.implicitHeight)

    T.Button {
        id: back
        objectName: "backButton"
        anchors.verticalCenter: parent.verticalCenter
        enabled: row.vm.depth >= 2
        padding: 4
        implicitWidth: 26
        implicitHeight: 24
        opacity: enabled ? 1 : 0.35
        onClicked: row.vm.up()

        contentItem: Symbol {
            name: "chevron.left"
            size: Theme.body
            color: Theme.primary
        }
        background: Rectangle {
            radius: 6
            color: back.down ? Theme.controlPressed : back.hovered ? Theme.alpha(Theme.primary, 0.06) : "transparent"
        }
    }

    Row {
        id: trail
        anchors.left: back.right
        anchors.leftMargin: 6
        anchors.right: menu.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        clip: true

        Repeater {
            id: crumbs
            model: row.vm.breadcrumb
            delegate: Row {
                id: crumb
                required property string modelData
                required property int index
                readonly property alias title: link.text
                spacing: 6

                Symbol {
                    visible: crumb.index > 0
                    name: "chevron.right"
                    size: Theme.caption2
                    color: Theme.tertiary
                    anchors.verticalCenter: parent.verticalCenter
                }
                HomeLinkButton {
                    id: link
                    objectName: "crumb"
                    text: crumb.modelData
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: row.vm.goTo(crumb.index)
                }
            }
        }
    }

    DiskMapFolderMenu {
        id: menu
        objectName: "openFolder"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        vm: row.vm
    }
}
