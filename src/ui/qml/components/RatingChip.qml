import QtQuick
import Kelvo

// `RatingChip`: a rating as a tinted capsule: Safe (green), Review (orange),
// Keep (blue), each with its symbol.
Rectangle {
    id: chip
    // "safe", "review" or "keep".
    property string rating: "review"

    readonly property var looks: ({
        safe: { text: "Safe", symbol: "checkmark.shield.fill", color: Theme.green },
        review: { text: "Review", symbol: "eye.fill", color: Theme.orange },
        keep: { text: "Keep", symbol: "lock.fill", color: Theme.blue }
    })
    readonly property var look: looks[rating] || looks.review
    readonly property alias label: label

    implicitWidth: row.implicitWidth + 18
    implicitHeight: row.implicitHeight + 8
    radius: height / 2
    color: Theme.alpha(look.color, 0.14)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Symbol {
            name: chip.look.symbol
            size: Theme.caption
            color: chip.look.color
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: label
            text: chip.look.text
            font.pixelSize: Theme.caption
            font.weight: Font.DemiBold
            color: chip.look.color
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
