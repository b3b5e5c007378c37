pragma ComponentBehavior: Bound
import QtQuick
import Kelvo

// One message of the Ask screen's transcript. A question stands at the
// trailing edge, white on the blue-to-purple gradient; a reply at the leading
// edge on the cards' material, with a "Review" button for each finding it
// names that is still among the current findings, and a caption saying what
// wrote it. It enters fading in and rising from below.
Item {
    id: bubble
    required property string messageId
    required property bool fromUser
    required property string text
    required property string findingIDs
    required property bool usedModel

    // A finding's identity, from a Review button.
    signal review(string id)

    readonly property var ids: findingIDs === "" ? [] : findingIDs.split(",")
    // Looked up again whenever the findings change: a finding that left draws nothing.
    readonly property var targets: AskText.reviewTargets(AppModel.findings, ids)
    readonly property alias reviewButtons: buttons
    readonly property alias caption: caption
    readonly property alias textItem: body

    objectName: fromUser ? "question" : "reply"
    height: column.implicitHeight
    opacity: 0

    Column {
        id: column
        width: parent.width
        spacing: 6

        Item {
            width: parent.width
            height: body.height + 28

            Text {
                id: measure
                visible: false
                text: bubble.text
                textFormat: Text.PlainText
                font: body.font
            }

            GradientBox {
                visible: bubble.fromUser
                anchors.fill: frame
                radius: 18
                colors: [Theme.blue, Theme.purple]
            }
            Rectangle {
                id: frame
                x: bubble.fromUser ? parent.width - width : 0
                width: body.width + 28
                height: parent.height
                radius: 18
                color: bubble.fromUser ? "transparent" : Theme.material
                border.width: bubble.fromUser ? 0 : 1
                border.color: Theme.alpha(Theme.primary, 0.07)
            }
            TextEdit {
                id: body
                objectName: "text"
                x: frame.x + 14
                y: 14
                width: Math.min(Math.ceil(measure.implicitWidth) + 1, parent.width - 28)
                text: bubble.text
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font.pixelSize: Theme.body
                color: bubble.fromUser ? "white" : Theme.primary
                selectionColor: Theme.alpha(bubble.fromUser ? "white" : Theme.blue, 0.35)
                selectedTextColor: color
            }
        }

        Row {
            visible: bubble.targets.length > 0
            x: bubble.fromUser ? parent.width - width : 0
            spacing: 8
            Repeater {
                id: buttons
                model: bubble.targets
                delegate: PlainButton {
                    required property var modelData
                    objectName: "review-" + modelData.id
                    text: "Review " + modelData.title
                    onClicked: bubble.review(modelData.id)
                }
            }
        }

        Text {
            id: caption
            objectName: "caption"
            visible: !bubble.fromUser
            text: bubble.usedModel ? Format.words("Foundation Models \u00B7 on device") : "Built-in matcher \u00B7 on device"
            font.pixelSize: Theme.caption2
            color: Theme.tertiary
        }
    }

    transform: Translate { id: rise; y: 24 }
    SpringAnimation { id: fadeIn; target: bubble; property: "opacity"; to: 1; spring: Theme.spring(0.4); damping: Theme.damping(0.4, 0.85); epsilon: 0.002 }
    SpringAnimation { id: riseIn; target: rise; property: "y"; to: 0; spring: Theme.spring(0.4); damping: Theme.damping(0.4, 0.85); epsilon: 0.05 }
    Component.onCompleted: {
        fadeIn.start()
        riseIn.start()
    }
}
