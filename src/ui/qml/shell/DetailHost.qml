import QtQuick
import Kelvo

// The detail area: the chosen screen, built afresh every time it is chosen
// (so each screen's own state starts anew). The new screen fades in while
// growing from 0.98; the old one fades out and is then destroyed.
Item {
    id: host
    // A destination's raw value; "" shows the Home screen.
    property string screen: "home"
    // The frame of the screen being shown.
    property ScreenFrame current: null

    readonly property string shown: screen === "" ? "home" : screen

    component ScreenFrame: Item {
        id: frame
        property string screen
        property Component content
        readonly property alias item: loader.item
        readonly property bool leaving: fadeOut.running

        objectName: "screen-" + screen
        anchors.fill: parent

        Loader {
            id: loader
            anchors.fill: parent
            sourceComponent: frame.content
        }
        SpringAnimation { id: fadeIn; target: frame; property: "opacity"; to: 1; spring: Theme.spring(0.5); damping: Theme.damping(0.5, 0.88); epsilon: 0.002 }
        SpringAnimation { id: growIn; target: frame; property: "scale"; to: 1; spring: Theme.spring(0.5); damping: Theme.damping(0.5, 0.88); epsilon: 0.0005 }
        SpringAnimation {
            id: fadeOut
            target: frame
            property: "opacity"
            to: 0
            spring: Theme.spring(0.5)
            damping: Theme.damping(0.5, 0.88)
            epsilon: 0.002
            onStopped: frame.destroy()
        }

        function enter() {
            opacity = 0
            scale = 0.98
            fadeIn.start()
            growIn.start()
        }
        function leave() {
            fadeIn.stop()
            growIn.stop()
            fadeOut.start()
        }
    }

    function componentFor(s: string): Component {
        switch (s) {
        case "photos": return photos
        case "ask": return ask
        case "predict": return predict
        case "diskMap": return diskMap
        case "apps": return apps
        case "startup": return startup
        case "history": return history
        case "safety": return safety
        }
        return home
    }

    function show(animated: bool) {
        if (current && current.screen === shown) return
        const old = current
        const frame = frameComponent.createObject(host, { screen: shown, content: componentFor(shown) })
        current = frame
        if (animated) frame.enter()
        if (old) old.leave()
    }

    onShownChanged: show(true)
    Component.onCompleted: show(false)

    Component { id: frameComponent; ScreenFrame {} }

    Component { id: home; HomeView {} }
    Component { id: photos; PhotosScreen {} }
    Component { id: ask; AskView {} }
    Component { id: predict; PredictView {} }
    Component { id: diskMap; DiskMapView {} }
    Component { id: apps; AppsView {} }
    Component { id: startup; StartupView {} }
    Component { id: history; HistoryView {} }
    Component { id: safety; SafetyView {} }
}
