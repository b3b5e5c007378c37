pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kelvo

// The Ask Kelvo screen: a chat about the last scan. A question (typed, or one
// of the suggestions) is answered on the device by the answer engine; a reply
// that names findings carries a button to review each. The transcript lives
// only as long as the screen: nothing of it is stored, and a reply still
// pending when the screen is left is dropped with it.
Item {
    id: view

    // The text of the input field.
    property string input: ""
    // From a question until the first answer after it arrives.
    property bool thinking: false
    readonly property var suggestions: [
        "What is using the most space?",
        "What can I delete from my Downloads folder?",
        "What can I safely free up?",
        "Are there duplicate files?",
        "When will my disk be full?"
    ]
    property int nextMessage: 0

    readonly property alias messages: messages
    readonly property alias bubbles: bubbles
    readonly property alias flick: flick
    readonly property alias inputBar: inputBar
    readonly property alias chat: chat

    // The one road by which a question enters the transcript.
    function ask(question: string) {
        const q = AskText.trimmed(question)
        if (q === "") return
        input = ""
        append(true, q, [], false)
        thinking = true
        chat.ask(q)
    }

    function append(fromUser: bool, text: string, findingIDs: var, usedModel: bool) {
        messages.append({ messageId: "m" + (++nextMessage), fromUser: fromUser, text: text,
                          findingIDs: findingIDs.join(","), usedModel: usedModel })
    }

    AskChat {
        id: chat
        model: AppModel
        onAnswered: (text, findingIDs, usedModel) => {
            view.thinking = false
            view.append(false, text, findingIDs, usedModel)
        }
    }

    ListModel { id: messages }

    ScreenHeader {
        id: header
        objectName: "header"
        x: 28
        y: 28
        width: parent.width - 56
        title: "Ask Kelvo"
        subtitle: chat.modelAvailable
                  ? Format.words("Answers come from your scan, written by Apple's on-device language model.")
                  : "Answers come from your scan, using Kelvo's built-in on-device matcher."
    }

    Flickable {
        id: flick
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.bottom: inputBar.top
        anchors.left: parent.left
        anchors.right: parent.right
        contentWidth: width
        contentHeight: transcript.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // Set by each new message: the transcript keeps its last bubble's
        // bottom at the bottom of the visible area, through every later
        // layout of the bubbles, until the user scrolls it.
        property bool following: false

        // Read from the laid-out transcript only: the column places a new
        // bubble (and grows) a frame after the message arrives.
        function followEnd() {
            if (!following || bubbles.count === 0) return
            const last = bubbles.itemAt(bubbles.count - 1)
            if (last === null) return
            const to = Math.max(0, Math.min(last.y + last.height - height, contentHeight - height))
            if (scroll.running ? scroll.to === to : Math.abs(contentY - to) < 0.5) return
            scroll.to = to
            scroll.restart()
        }
        onHeightChanged: followEnd()
        onMovementStarted: following = false
        NumberAnimation { id: scroll; target: flick; property: "contentY"; duration: 350; easing.type: Easing.InOutQuad }

        T.ScrollBar.vertical: T.ScrollBar {
            id: bar
            policy: T.ScrollBar.AlwaysOn
            onPressedChanged: if (pressed) flick.following = false
            implicitWidth: 10
            padding: 2
            visible: bar.size < 1
            contentItem: Rectangle {
                implicitWidth: 6
                radius: 3
                color: Theme.alpha(Theme.primary, 0.28)
            }
        }

        Column {
            id: transcript
            x: 28
            width: flick.width - 56
            spacing: 12
            onPositioningComplete: flick.followEnd()

            Text {
                objectName: "suggestionsTitle"
                visible: messages.count === 0
                text: "Try one of these"
                font.pixelSize: Theme.headline
                font.weight: Font.DemiBold
                color: Theme.secondary
            }
            Repeater {
                model: messages.count === 0 ? view.suggestions : []
                delegate: AskSuggestionButton {
                    required property string modelData
                    objectName: "suggestion"
                    text: modelData
                    onClicked: view.ask(modelData)
                }
            }

            Repeater {
                id: bubbles
                model: messages
                delegate: AskBubble {
                    width: parent ? parent.width : 0
                    onReview: id => AppModel.openFinding(id)
                }
            }

            Item {
                objectName: "thinking"
                visible: view.thinking
                width: spinner.width + 16
                height: spinner.height + 16
                ScanSpinner { id: spinner; x: 8; y: 8; size: 16; color: Theme.secondary }
            }
        }
    }

    Connections {
        target: messages
        // The column places the new bubble later, and follows it then.
        function onCountChanged() { flick.following = messages.count > 0 }
    }

    AskInputBar {
        id: inputBar
        objectName: "inputBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        text: view.input
        onEdited: text => view.input = text
        onSubmitted: view.ask(view.input)
    }
}
