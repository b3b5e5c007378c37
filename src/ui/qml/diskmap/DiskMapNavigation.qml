pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kelvo

// The Disk Map's navigation row: back, the breadcrumb of the stack ("~" for
// home first, then each folder's name after a chevron; each goes back to its
// folder; deep in a tree the middle ones fold into "…"), and the "Open
// Folder" menu at the trailing end.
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

    Item {
        id: trail
        anchors.left: back.right
        anchors.leftMargin: 6
        anchors.right: menu.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        height: line.implicitHeight
        clip: true

        // Bumped when a crumb comes or goes: the fit below reads the crumbs.
        property int revision: 0
        // Deep in a tree the crumbs after the first fold into "…" until the
        // rest fits; the first and the last (the folder shown) always stay,
        // their titles shortened in the middle if even they do not fit.
        readonly property var fit: {
            revision
            const n = crumbs.count
            const out = { folded: 0, firstWidth: -1, lastWidth: -1 }
            if (n === 0) return out
            const items = []
            for (let i = 0; i < n; ++i) {
                const item = crumbs.itemAt(i)
                if (!item) return out
                items.push(item)
            }
            const w = items.map(item => item.naturalWidth)
            let total = w.reduce((a, b) => a + b, 0) + line.spacing * (n - 1)
            while (total > width && out.folded < n - 2) {
                ++out.folded
                total -= w[out.folded] + line.spacing
                if (out.folded === 1) total += items[0].foldWidth
            }
            let over = total - width
            if (over <= 0) return out
            const last = items[n - 1].linkWidth
            const lastWidth = n > 1 ? Math.max(Math.min(last, 60), last - over) : Math.max(0, last - over)
            over -= last - lastWidth
            out.lastWidth = lastWidth
            if (n > 1 && over > 0) out.firstWidth = Math.max(0, items[0].linkWidth - over)
            return out
        }

        Row {
            id: line
            spacing: 6

            Repeater {
                id: crumbs
                model: row.vm.breadcrumb
                onItemAdded: ++trail.revision
                onItemRemoved: ++trail.revision
                delegate: Row {
                    id: crumb
                    required property string modelData
                    required property int index
                    readonly property alias title: link.text
                    readonly property bool last: index === crumbs.count - 1
                    readonly property real linkWidth: link.implicitWidth
                    // This crumb's width before any folding or shortening.
                    readonly property real naturalWidth: (index > 0 ? chevron.implicitWidth + spacing : 0) + link.implicitWidth
                    // What the "…" after the first crumb adds.
                    readonly property real foldWidth: 2 * spacing + chevron.implicitWidth + dots.implicitWidth
                    visible: index === 0 || index > trail.fit.folded
                    spacing: 6

                    Symbol {
                        id: chevron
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
                        width: crumb.last && trail.fit.lastWidth >= 0 ? trail.fit.lastWidth
                             : crumb.index === 0 && trail.fit.firstWidth >= 0 ? trail.fit.firstWidth : implicitWidth
                        anchors.verticalCenter: parent.verticalCenter
                        onClicked: row.vm.goTo(crumb.index)
                    }
                    Row {
                        objectName: "folded"
                        visible: crumb.index === 0 && trail.fit.folded > 0
                        spacing: 6
                        anchors.verticalCenter: parent.verticalCenter
                        Symbol {
                            name: "chevron.right"
                            size: Theme.caption2
                            color: Theme.tertiary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            id: dots
                            text: "\u2026"
                            font.pixelSize: Theme.body
                            color: Theme.secondary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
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
