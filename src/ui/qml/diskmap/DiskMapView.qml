import QtQuick
import Kelvo

// The Disk Map screen: the folder on top of the breadcrumb stack as a treemap
// of its children, with the navigation row above it and the status line
// below. Clicking a folder tile zooms into it, a right-click reveals a tile
// in the file manager, and pinching (or Ctrl with the wheel) zooms in on the
// hovered folder or back out. The model belongs to this screen: made with it
// at the home folder, and discarded with it.
Item {
    id: view

    property DiskMapModel vm: DiskMapModel {}
    // The pinch accumulator: the magnify steps since a threshold was last
    // crossed, kept across gestures so slow ones add up.
    property real magnify: 0

    readonly property alias navigation: navigation
    readonly property alias map: map
    readonly property alias status: status

    function magnifyStep(d: real) {
        magnify += d
        if (magnify > 0.35) {
            magnify = 0
            vm.zoomInto(vm.hover)
        } else if (magnify < -0.35) {
            magnify = 0
            vm.up()
        }
    }

    Column {
        id: column
        x: 28
        y: 28
        width: view.width - 56
        height: view.height - 56
        spacing: 14

        ScreenHeader {
            id: header
            width: parent.width
            title: "Disk Map"
            subtitle: Format.words("Click a folder to zoom in. Right-click anything to reveal it in Finder. Pinch out to go back up.")
        }

        DiskMapNavigation {
            id: navigation
            objectName: "navigation"
            width: parent.width
            vm: view.vm
        }

        DiskMapArea {
            id: map
            objectName: "map"
            width: parent.width
            height: Math.max(0, column.height - header.height - navigation.height - status.height - 3 * column.spacing)
            vm: view.vm
            onMagnified: (step) => view.magnifyStep(step)
        }

        Text {
            id: status
            objectName: "statusLine"
            width: parent.width
            height: 20
            text: view.vm.hoverText
            textFormat: Text.PlainText
            font.pixelSize: Theme.callout
            color: Theme.secondary
            elide: Text.ElideMiddle
            verticalAlignment: Text.AlignVCenter
        }
    }

    // A model that already holds tiles is not measured again.
    Component.onCompleted: if (vm.count === 0) vm.load()
}
