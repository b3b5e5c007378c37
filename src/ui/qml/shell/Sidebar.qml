import QtQuick
import Kelvo

// The sidebar: the nine destinations in their four sections, the chosen one
// highlighted, and the disk-usage footer pinned below. Up and down arrows
// move the selection.
Rectangle {
    id: sidebar
    property string screen: "home"
    signal picked(string screen)

    readonly property string selected: screen === "" ? "home" : screen

    color: Theme.sidebar
    focus: true

    function step(by: int) {
        const all = ScreenCatalog.all
        const at = Math.max(0, all.indexOf(selected))
        const next = Math.min(all.length - 1, Math.max(0, at + by))
        if (next !== at) picked(all[next])
    }
    Keys.onUpPressed: step(-1)
    Keys.onDownPressed: step(1)

    Rectangle {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: Theme.separator
    }

    Flickable {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.top
        contentHeight: rows.implicitHeight + 28
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: rows
            x: 10
            y: 14
            width: parent.width - 20
            spacing: 2

            Repeater {
                model: ScreenCatalog.entries
                delegate: SidebarRow {}
                // Rows learn the selection and report clicks through the
                // sidebar, which owns both.
                onItemAdded: (index, item) => {
                    const row = item as SidebarRow
                    row.width = Qt.binding(() => rows.width)
                    row.selected = Qt.binding(() => row.screen !== "" && row.screen === sidebar.selected)
                    row.clicked.connect(() => {
                        sidebar.forceActiveFocus()
                        sidebar.picked(row.screen)
                    })
                }
            }
        }
    }

    SidebarFooter {
        id: footer
        objectName: "footer"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
