import QtQuick
import Kelvo

// The overlay once the move is done: the check badge, the bytes freed, what
// was moved and what failed, why an uninstall moved nothing (when it did
// not), the reminder that nothing was deleted, and
// "Open Trash", "View History" and "Done" (which Return also presses).
Column {
    id: summary
    // The overlay's displayed state: freed, moved, failed.
    property var cleaning: ({ total: 0, done: 0, current: "", freed: 0, moved: 0, failed: 0, notice: "" })
    readonly property string freedText: "Cleaned up " + Format.bytes(cleaning.freed)
    readonly property string outcomeText: cleaning.moved + " item" + (cleaning.moved === 1 ? "" : "s")
        + " moved to the Trash" + (cleaning.failed >= 1 ? ", " + cleaning.failed + " couldn't be moved" : "") + "."
    readonly property alias done: done
    readonly property alias viewHistory: viewHistory
    readonly property alias openTrash: openTrash

    function finish() {
        AppModel.dismissCleaning()
    }

    spacing: 22

    Item {
        id: badge
        objectName: "badge"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 110
        height: 110
        // Enters fading in while growing from 0.3.
        opacity: 0
        scale: 0.3
        Component.onCompleted: {
            opacity = 1
            scale = 1
        }
        Behavior on opacity { SpringAnimation { spring: Theme.spring(0.6); damping: Theme.damping(0.6, 0.8); epsilon: 0.002 } }
        Behavior on scale { SpringAnimation { spring: Theme.spring(0.6); damping: Theme.damping(0.6, 0.8); epsilon: 0.001 } }

        GradientBox {
            anchors.fill: parent
            radius: 55
            colors: [Theme.green, Theme.mint]
        }
        Symbol {
            anchors.centerIn: parent
            name: "checkmark"
            size: 48
            font.weight: Font.Bold
            color: "white"
        }
    }
    Text {
        objectName: "freed"
        anchors.horizontalCenter: parent.horizontalCenter
        text: summary.freedText
        font.family: Theme.displayFamily
        font.pixelSize: 32
        font.weight: Font.Bold
        color: Theme.primary
    }
    Text {
        objectName: "outcome"
        anchors.horizontalCenter: parent.horizontalCenter
        text: summary.outcomeText
        font.pixelSize: Theme.title3
        color: Theme.secondary
    }
    Text {
        objectName: "notice"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: text !== ""
        width: Math.min(implicitWidth, 420)
        text: summary.cleaning.notice || ""
        font.pixelSize: Theme.callout
        color: Theme.orange
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
    Text {
        objectName: "reminder"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, 420)
        text: Format.words("Nothing was deleted. The space comes back when you empty the Trash in Finder, and you can put everything back from History until then.")
        font.pixelSize: Theme.callout
        color: Theme.secondary
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12
        PlainButton {
            id: openTrash
            objectName: "openTrash"
            text: "Open Trash"
            // The overlay stays.
            onClicked: Actions.openTrash()
        }
        PlainButton {
            id: viewHistory
            objectName: "viewHistory"
            text: "View History"
            onClicked: {
                AppModel.dismissCleaning()
                AppModel.requestedScreen = "history"
            }
        }
        ProminentButton {
            id: done
            objectName: "done"
            text: "Done"
            tint: Theme.blue
            onClicked: summary.finish()
        }
    }
}
