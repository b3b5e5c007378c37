import QtQuick
import Kelvo

// `CleaningOverlay`: while a clean-up runs and until its result is
// dismissed, a translucent layer over the whole window with a panel that
// shows the moving state, then the summary. While shown it takes every
// click, wheel turn and key, so nothing below can be used; Return presses
// "Done" once the summary is up.
FocusScope {
    id: overlay
    readonly property bool shown: AppModel.cleaning.shown
    // What the panel shows: AppModel's state while there is one. When it
    // turns to none (the overlay is then fading out) the last state stays,
    // so the summary does not fall back to an empty moving state as it goes.
    property var cleaning: AppModel.cleaning
    readonly property bool finished: cleaning.finished
    readonly property CleaningMoving moving: movingLoader.item as CleaningMoving
    readonly property CleaningSummary summary: summaryLoader.item as CleaningSummary

    Connections {
        target: AppModel
        function onCleaningChanged() {
            if (AppModel.cleaning.shown) overlay.cleaning = AppModel.cleaning
        }
    }
    Component.onCompleted: cleaning = AppModel.cleaning

    // The "ultra-thin material": a light translucent veil over the window.
    Rectangle {
        anchors.fill: parent
        color: Theme.dark ? Qt.rgba(0.1, 0.1, 0.11, 0.8) : Qt.rgba(0.95, 0.95, 0.97, 0.8)
    }

    // Takes every pointer event meant for what lies below.
    MouseArea {
        anchors.fill: parent
        enabled: overlay.shown
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        preventStealing: true
        onWheel: (wheel) => wheel.accepted = true
    }

    Item {
        id: panel
        objectName: "panel"
        focus: true
        anchors.centerIn: parent
        // The panel grows or shrinks to what it shows, with the switch's spring.
        width: (overlay.finished ? summaryLoader : movingLoader).implicitWidth + 88
        height: (overlay.finished ? summaryLoader : movingLoader).implicitHeight + 88
        Behavior on width { SpringAnimation { spring: Theme.spring(0.6); damping: Theme.damping(0.6, 0.8); epsilon: 0.5 } }
        Behavior on height { SpringAnimation { spring: Theme.spring(0.6); damping: Theme.damping(0.6, 0.8); epsilon: 0.5 } }

        Keys.onPressed: (event) => {
            if (overlay.finished && overlay.shown && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter))
                overlay.summary.finish()
            event.accepted = true
        }

        // The card's fill is translucent; under it the panel is nearly opaque,
        // so the window below does not show through its texts.
        Rectangle {
            anchors.fill: parent
            radius: 32
            color: Theme.dark ? Qt.rgba(0.16, 0.16, 0.18, 0.96) : Qt.rgba(1, 1, 1, 0.92)
        }
        CardStyle { anchors.fill: parent; radius: 32 }

        Loader {
            id: movingLoader
            anchors.centerIn: parent
            active: !overlay.finished || opacity > 0
            opacity: overlay.finished ? 0 : 1
            Behavior on opacity { SpringAnimation { spring: Theme.spring(0.6); damping: Theme.damping(0.6, 0.8); epsilon: 0.002 } }
            sourceComponent: CleaningMoving { objectName: "moving" }
            onLoaded: (item as CleaningMoving).cleaning = Qt.binding(() => overlay.cleaning)
        }
        Loader {
            id: summaryLoader
            anchors.centerIn: parent
            active: overlay.finished
            opacity: overlay.finished ? 1 : 0
            Behavior on opacity { SpringAnimation { spring: Theme.spring(0.6); damping: Theme.damping(0.6, 0.8); epsilon: 0.002 } }
            sourceComponent: CleaningSummary { objectName: "summary" }
            onLoaded: (item as CleaningSummary).cleaning = Qt.binding(() => overlay.cleaning)
        }
    }
}
