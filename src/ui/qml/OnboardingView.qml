import QtQuick
import Kelvo

// The first-run page. A plain stand-in until it is built: the welcome and the
// one button that ends onboarding (also on Return).
Item {
    id: page
    // Ends onboarding; the shell stores it for good.
    signal done()

    focus: true
    Keys.onReturnPressed: page.done()
    Keys.onEnterPressed: page.done()

    Backdrop {
        anchors.fill: parent
    }
    Column {
        anchors.centerIn: parent
        spacing: 22
        IconBadge {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "sparkles"
            size: 84
            gradient: [Theme.blue, Theme.purple]
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Welcome to Kelvo"
            font.family: Theme.displayFamily
            font.pixelSize: 36
            font.weight: Font.Bold
            color: Theme.primary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Format.words("A calm, careful way to see what's filling your Mac.")
            font.pixelSize: Theme.title3
            color: Theme.secondary
        }
        ProminentButton {
            objectName: "getStarted"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Get Started"
            onClicked: page.done()
        }
    }
}
