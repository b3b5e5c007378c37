pragma ComponentBehavior: Bound
import QtQuick
import Kelvo

// The four promises of the onboarding page on one card, in the profile's
// wording (what Kelvo really does on this platform).
Item {
    id: promises

    readonly property alias points: points

    // symbol, colour (a Theme colour's name), title, text
    readonly property var entries: [
        ["lock.shield.fill", "green", "Everything stays on this Mac",
         "All analysis and AI run on your device. Kelvo makes no network calls and uploads nothing."],
        ["trash.fill", "orange", "Nothing is permanently deleted",
         "Kelvo only moves files to the Trash, after showing you the full list. History lets you put them back."],
        ["externaldrive.fill.badge.checkmark", "blue", "Full Disk Access (optional)",
         "macOS protects some folders, such as Mail downloads and parts of Library. Granting Full Disk Access lets Kelvo see them. Without it, Kelvo still works and simply scans what macOS allows."],
        ["eye.fill", "purple", "Honest about its limits",
         "Safe, Review and Keep are suggestions, not guarantees. Kelvo doesn't run in the background or hide anything."]
    ]

    implicitWidth: 560
    implicitHeight: column.implicitHeight + 48

    CardStyle {
        anchors.fill: parent
        radius: 24
    }
    Column {
        id: column
        x: 24
        y: 24
        width: promises.width - 48
        spacing: 16
        Repeater {
            id: points
            model: promises.entries
            delegate: OnboardingPoint {
                required property var modelData
                required property int index
                objectName: "promise-" + index
                width: column.width
                symbol: modelData[0]
                tint: Theme.named(modelData[1])
                title: Format.words(modelData[2])
                text: Format.words(modelData[3])
            }
        }
    }
}
