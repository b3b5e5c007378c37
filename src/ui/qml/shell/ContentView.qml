import QtQuick
import Kelvo

// `ContentView`, the root of the main window: onboarding until the user has
// finished it (the stored "onboarded" flag), then the sidebar and the chosen
// screen, with the clean-up overlay and the sheets over them. It also carries
// out screen requests (AppModel.requestedScreen): switch, then clear.
Item {
    id: view
    // Read from the store when the view is made, as a launch does.
    property Preferences preferences: Preferences {}
    // The sidebar's selection; "" shows the Home screen. Not kept across launches.
    property string screen: "home"

    readonly property bool onboarded: preferences.onboarded
    readonly property alias onboardingItem: onboarding.item
    readonly property alias shell: split.item

    implicitWidth: 980
    implicitHeight: 660
    focus: true

    function finishOnboarding() {
        preferences.onboarded = true
    }

    function carryOutRequest() {
        if (!onboarded) return
        const requested = AppModel.requestedScreen
        if (requested === "") return
        screen = requested
        AppModel.requestedScreen = ""
    }

    Connections {
        target: AppModel
        function onRequestedScreenChanged() { view.carryOutRequest() }
    }

    Loader {
        id: onboarding
        anchors.fill: parent
        focus: !view.onboarded
        active: opacity > 0
        opacity: view.onboarded ? 0 : 1
        Behavior on opacity { SpringAnimation { spring: Theme.spring(0.7); damping: Theme.damping(0.7, 0.85); epsilon: 0.002 } }
        sourceComponent: OnboardingView { objectName: "onboarding" }
        onLoaded: (item as OnboardingView).done.connect(view.finishOnboarding)
    }

    // Made only once onboarding is done: no overlay, sheet or screen request
    // is handled before.
    Loader {
        id: split
        anchors.fill: parent
        focus: view.onboarded
        active: view.onboarded
        opacity: view.onboarded ? 1 : 0
        Behavior on opacity { SpringAnimation { spring: Theme.spring(0.7); damping: Theme.damping(0.7, 0.85); epsilon: 0.002 } }
        sourceComponent: ShellView { objectName: "shell" }
        onLoaded: {
            const shell = item as ShellView
            shell.screen = Qt.binding(() => view.screen)
            shell.picked.connect(picked => view.screen = picked)
            view.carryOutRequest()
        }
    }
}
