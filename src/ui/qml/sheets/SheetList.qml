import QtQuick
import QtQuick.Templates as T
import Kelvo

// The sheets' inset list: rows on a rounded card inside the sheet's margins,
// scrolled by wheel or drag, with a thin bar while there is more to see.
ListView {
    id: list
    clip: true
    topMargin: 10
    bottomMargin: 10
    spacing: 4
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: true

    Rectangle {
        parent: list
        z: -1
        anchors.fill: parent
        anchors.margins: 10
        radius: 10
        color: Theme.material
        border.width: 1
        border.color: Theme.alpha(Theme.primary, 0.06)
    }

    T.ScrollBar.vertical: T.ScrollBar {
        id: bar
        policy: T.ScrollBar.AsNeeded
        implicitWidth: 10
        padding: 2
        contentItem: Rectangle {
            implicitWidth: 6
            radius: 3
            color: Theme.alpha(Theme.primary, 0.28)
            opacity: bar.size < 1 ? 1 : 0
        }
    }
}
