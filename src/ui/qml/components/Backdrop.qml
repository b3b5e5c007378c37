import QtQuick
import Kelvo

// `Backdrop`: the window background. The window colour with a blue glow from
// the top-leading corner and a purple glow from the bottom-trailing corner,
// both stronger in dark mode; they follow the appearance as it changes.
Rectangle {
    id: backdrop
    readonly property bool dark: Theme.dark

    color: Theme.window

    RadialGlow {
        anchors.fill: parent
        corner: RadialGlow.TopLeading
        color: Theme.alpha(Theme.blue, backdrop.dark ? 0.16 : 0.1)
        startRadius: 20
        endRadius: 520
    }
    RadialGlow {
        anchors.fill: parent
        corner: RadialGlow.BottomTrailing
        color: Theme.alpha(Theme.purple, backdrop.dark ? 0.14 : 0.07)
        startRadius: 20
        endRadius: 560
    }
}
