import QtQuick
import Kelvo

// The Disk Map's map area: the card, the treemap canvas inset 6 points (it
// draws the tiles and catches the pointer), and "Measuring <name>…" while the
// folder is measured. When the folder shown changes, the map enters anew:
// growing from 0.92 about its centre while fading in, with a spring of 0.5 s
// and damping 0.85. The overlay shows at once while measuring; the tiles
// fade in with the model's spring when they are published.
Item {
    id: area
    required property DiskMapModel vm
    signal magnified(real step)

    readonly property alias canvas: canvas
    readonly property alias overlay: overlay

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: Theme.material
        border.width: 1
        border.color: Theme.alpha(Theme.primary, 0.07)
    }

    Item {
        id: layer
        anchors.fill: parent
        anchors.margins: 6

        SpringAnimation { id: fadeIn; target: layer; property: "opacity"; to: 1; spring: Theme.spring(0.5); damping: Theme.damping(0.5, 0.85); epsilon: 0.002 }
        SpringAnimation { id: growIn; target: layer; property: "scale"; to: 1; spring: Theme.spring(0.5); damping: Theme.damping(0.5, 0.85); epsilon: 0.0005 }

        function enter() {
            opacity = 0
            scale = 0.92
            fadeIn.start()
            growIn.start()
        }

        TreemapCanvas {
            id: canvas
            objectName: "mapCanvas"
            anchors.fill: parent
            model: area.vm
            // Tiles are published with the model's spring (0.55 s, 0.85).
            opacity: area.vm.count > 0 ? 1 : 0
            Behavior on opacity { SpringAnimation { spring: Theme.spring(0.55); damping: Theme.damping(0.55, 0.85); epsilon: 0.002 } }

            onClicked: (index) => area.vm.zoomInto(index)
            onRightClicked: (index) => FileActions.revealDiskMapTile(area.vm, index)
            onMagnified: (step) => area.magnified(step)
        }
    }

    Connections {
        target: area.vm
        function onCurrentChanged() { layer.enter() }
    }

    Column {
        id: overlay
        objectName: "measuring"
        anchors.centerIn: parent
        spacing: 10
        visible: area.vm.loading

        ScanSpinner {
            size: 20
            color: Theme.secondary
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Text {
            objectName: "measuringText"
            text: "Measuring " + area.vm.currentName + "\u2026"
            textFormat: Text.PlainText
            font.pixelSize: Theme.callout
            color: Theme.secondary
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }
}
