import QtQuick
import Kelvo

// The two columns once onboarding is done: the sidebar and the detail area
// over the backdrop, with the clean-up overlay over both and the sheet host.
// The sidebar starts 220 points wide; the user drags its edge between 200
// and 260.
Item {
    id: shell
    property string screen: "home"
    signal picked(string screen)

    readonly property real sidebarMinimum: 200
    readonly property real sidebarMaximum: 260
    property real sidebarWidth: 220
    function resizeSidebar(width: real) {
        sidebarWidth = Math.max(sidebarMinimum, Math.min(sidebarMaximum, width))
    }

    focus: true

    readonly property alias sidebar: sidebar
    readonly property alias detail: detail
    readonly property alias overlay: overlay
    readonly property alias sheets: sheets

    Sidebar {
        id: sidebar
        objectName: "sidebar"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: shell.sidebarWidth
        screen: shell.screen
        onPicked: (picked) => shell.picked(picked)
    }

    Item {
        anchors.left: sidebar.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        clip: true

        Backdrop {
            anchors.fill: parent
        }
        DetailHost {
            id: detail
            objectName: "detail"
            anchors.fill: parent
            screen: shell.screen
        }
    }

    // The sidebar's edge, a few points either side of its line.
    MouseArea {
        id: sidebarEdge
        objectName: "sidebarEdge"
        x: sidebar.width - width / 2
        width: 8
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        cursorShape: Qt.SplitHCursor
        preventStealing: true
        // Measured in the shell, as the edge itself moves with the width.
        property real pressX: 0
        property real startWidth: 0
        onPressed: (mouse) => {
            pressX = mapToItem(shell, mouse.x, 0).x
            startWidth = shell.sidebarWidth
        }
        onPositionChanged: (mouse) => {
            if (pressed) shell.resizeSidebar(startWidth + mapToItem(shell, mouse.x, 0).x - pressX)
        }
    }

    // Present exactly while a clean-up is shown; fades in and out.
    Loader {
        id: overlay
        objectName: "overlay"
        anchors.fill: parent
        readonly property bool shown: AppModel.cleaning.shown
        active: shown || opacity > 0
        opacity: shown ? 1 : 0
        Behavior on opacity { SpringAnimation { spring: Theme.spring(0.5); damping: Theme.damping(0.5, 0.85); epsilon: 0.002 } }
        sourceComponent: CleaningOverlay {}
        // The overlay takes the keys while it shows; the sidebar gets them back after.
        onShownChanged: {
            if (shown && item) (item as CleaningOverlay).forceActiveFocus()
            else if (!shown && item && (item as CleaningOverlay).activeFocus) sidebar.forceActiveFocus()
        }
        onLoaded: if (shown) (item as CleaningOverlay).forceActiveFocus()
    }

    SheetHost {
        id: sheets
        objectName: "sheets"
        anchors.fill: parent
    }
}
