import QtQuick
import Kelvo

// `OnboardingView`, the first-run page: the welcome, four promises, the Full
// Disk Access check and the one button that ends onboarding (also on Return).
// It never probes by itself: the access state comes from the start-up probe
// and changes here only through "I've enabled it".
Item {
    id: page
    // Ends onboarding; the shell stores it for good.
    signal done()

    readonly property bool granted: AppModel.fdaGranted
    readonly property alias promises: promises
    readonly property alias actions: actions

    focus: true
    Keys.onReturnPressed: page.done()
    Keys.onEnterPressed: page.done()

    Backdrop {
        anchors.fill: parent
    }
    Column {
        id: column
        anchors.centerIn: parent
        width: page.width - 60
        spacing: 22

        IconBadge {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "sparkles"
            size: 84
            gradient: [Theme.blue, Theme.purple]
        }
        Text {
            objectName: "title"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, column.width)
            text: "Welcome to Kelvo"
            font.family: Theme.displayFamily
            font.pixelSize: 36
            font.weight: Font.Bold
            color: Theme.primary
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            objectName: "subtitle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, column.width)
            text: Format.words("A calm, careful way to see what's filling your Mac.")
            font.pixelSize: Theme.title3
            color: Theme.secondary
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
        OnboardingPromises {
            id: promises
            objectName: "promises"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(560, column.width)
        }
        OnboardingActions {
            id: actions
            objectName: "actions"
            anchors.horizontalCenter: parent.horizontalCenter
            onFinish: page.done()
        }
        Text {
            objectName: "restartHint"
            visible: !page.granted
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, column.width)
            text: "You may need to add and restart Kelvo (or the app you launch it from) after enabling access."
            font.pixelSize: Theme.caption
            color: Theme.secondary
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
