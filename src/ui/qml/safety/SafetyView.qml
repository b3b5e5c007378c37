pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kelvo

// How Kelvo Works: six fixed blocks on what Kelvo does, what it never does and
// how far its ratings go. It reads no state and has no controls, so it is the
// same at every showing. The texts pass through the profile's wording, which
// says what Kelvo really does on this platform.
Item {
    id: view

    readonly property alias flick: flick
    readonly property alias blocks: blocks

    // symbol, colour (a Theme colour's name), title, text
    readonly property var entries: [
        ["lock.shield.fill", "green", "Private by design",
         "Scanning, photo analysis, ratings, Ask Kelvo and predictions all run on this Mac. Kelvo makes no network calls, has no accounts and uploads nothing. Scan history is a small file in Application Support/Kelvo that you can delete any time."],
        ["trash.fill", "orange", "Trash only",
         "Kelvo never deletes anything permanently. It uses the system's Move to Trash, shows you the full list with checkboxes and Quick Look first, and records each clean-up in History so you can restore it."],
        ["hand.raised.fill", "red", "Places it will not touch",
         "The system volume and anything under /System, /usr or /bin; your Photos library; the Mail database; and iCloud Drive and its placeholder files."],
        ["eye.fill", "purple", "Ratings are suggestions",
         "Safe, Review and Keep come from a table of known locations plus on-device language analysis of file names. They can be wrong. Keep is a warning (for example an invoice, tax or contract name), not a lock. You decide what moves."],
        ["moon.zzz.fill", "blue", "Nothing in the background",
         "Kelvo only works while it's open. The menu bar item shows free space and does nothing else. It hides nothing: every file it will touch is listed first."],
        ["externaldrive.fill", "teal", "Full Disk Access",
         "Optional. Without it Kelvo scans only what macOS allows and says so. Moving items to the Trash frees space only once you empty the Trash in Finder."]
    ]

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 56
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        T.ScrollBar.vertical: ResultsScrollBar {
            policy: T.ScrollBar.AlwaysOn
        }

        Column {
            id: column
            x: 28
            y: 28
            width: flick.width - 56
            spacing: 16

            ScreenHeader {
                objectName: "header"
                width: parent.width
                title: "How Kelvo Works"
                subtitle: "What it does, what it never does, and how far to trust it."
            }
            Repeater {
                id: blocks
                model: view.entries
                delegate: SafetyBlock {
                    required property var modelData
                    required property int index
                    objectName: "block-" + index
                    width: column.width
                    symbol: modelData[0]
                    tint: Theme.named(modelData[1])
                    title: Format.words(modelData[2])
                    text: Format.words(modelData[3])
                }
            }
        }
    }
}
