pragma ComponentBehavior: Bound
import QtQuick
import Kelvo

// The leftovers of the chosen application: a progress indicator while they
// are searched for, "No leftovers found." when there are none, else one row
// per leftover, largest first.
Item {
    id: card
    required property AppsModel apps

    readonly property alias rows: rows

    implicitHeight: column.implicitHeight + 36

    CardStyle { anchors.fill: parent; radius: 20 }

    Column {
        id: column
        x: 18
        y: 18
        width: card.width - 36
        spacing: 8

        Text {
            objectName: "leftoversTitle"
            width: parent.width
            text: "Leftovers found by " + card.apps.identifierName + " (" + card.apps.selectedBundleID + ")"
            textFormat: Text.PlainText
            font.pixelSize: Theme.headline
            font.weight: Font.DemiBold
            color: Theme.primary
            // A long identifier wraps, anywhere if it must, at the narrowest window.
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }
        ScanSpinner {
            objectName: "leftoversLoading"
            visible: card.apps.loadingLeft
            size: 14
            color: Theme.secondary
        }
        Text {
            objectName: "noLeftovers"
            visible: !card.apps.loadingLeft && card.apps.leftovers.length === 0
            text: "No leftovers found."
            font.pixelSize: Theme.body
            color: Theme.secondary
        }
        Repeater {
            id: rows
            model: card.apps.leftovers
            delegate: LeftoverRow {
                required property var modelData
                width: column.width
                leftover: modelData
            }
        }
    }
}
