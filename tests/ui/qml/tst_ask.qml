import QtQuick
import QtTest
import Kelvo
import KelvoTest
import KelvoAskTest

// The Ask screen on the real AppModel: the suggestions, questions trimmed or
// ignored, the send button's rule, replies with Review buttons that follow
// the current findings, captions and subtitle with and without a language
// model, two questions answered in the order their answers arrive, and a
// reply still pending when the screen goes.
TestCase {
    id: testCase
    name: "Ask"
    when: windowShown
    visible: true
    width: 1000
    height: 740

    Component {
        id: viewComponent
        AskView { width: 1000; height: 740 }
    }

    readonly property var twoFindings: [
        { kind: "oldDownloads", rating: "review", reason: "Old.", items: [{ path: "Downloads/a.zip", size: 2000000 }] },
        { kind: "largeFiles", rating: "review", reason: "Big.", items: [{ path: "Videos/b.mkv", size: 9000000 }] }
    ]

    function init() {
        TestSupport.reset()
    }
    function cleanup() {
        AskSupport.useSystemModel()
        AppModel.closeSheet()
        TestSupport.setFindings([])
    }

    function part(item, name) { return findChild(item, name) }
    function makeView() {
        const view = createTemporaryObject(viewComponent, testCase)
        waitForRendering(view)
        return view
    }
    function message(view, i) { return view.messages.get(i) }

    function test_suggestionsAskAndThenHide() {
        const view = makeView()
        verify(part(view, "suggestionsTitle").visible)
        const first = part(view, "suggestion")
        compare(first.text, "What is using the most space?")
        compare(view.suggestions, ["What is using the most space?", "What can I delete from my Downloads folder?",
                                   "What can I safely free up?", "Are there duplicate files?", "When will my disk be full?"])
        mouseClick(first)
        // The matcher may have answered already while the click was handled.
        verify(view.messages.count >= 1)
        compare(message(view, 0).text, "What is using the most space?")
        verify(message(view, 0).fromUser)
        verify(!part(view, "suggestionsTitle").visible)
        compare(part(view, "suggestion"), null)
        tryCompare(view.messages, "count", 2)
    }

    function test_aSuggestionLeavesTheKeyboardWithTheField() {
        const view = makeView()
        const field = part(view, "field")
        field.forceActiveFocus()
        mouseClick(part(view, "suggestion"))
        verify(field.activeFocus)
        for (const c of "and then?") keyClick(c)
        compare(view.input, "and then?")
    }

    function test_aQuestionOfOnlySpaceIsIgnored() {
        const view = makeView()
        view.input = "  \n\t \n"
        view.ask(view.input)
        compare(view.messages.count, 0)
        verify(!view.thinking)
        compare(view.input, "  \n\t \n")
    }

    function test_questionIsTrimmedAndTheInputEmptiesAtOnce() {
        const view = makeView()
        const field = part(view, "field")
        field.forceActiveFocus()
        keyClick(Qt.Key_Space)
        for (const c of "hello there") keyClick(c)
        keyClick(Qt.Key_Space)
        compare(view.input, " hello there ")
        keyClick(Qt.Key_Return)
        compare(view.input, "")
        compare(field.text, "")
        compare(message(view, 0).text, "hello there")
        tryCompare(view.messages, "count", 2)
        verify(!view.thinking)
        verify(!message(view, 1).fromUser)
        verify(message(view, 1).text.startsWith("I can answer questions about your scan"))
    }

    function test_sendButtonRule_data() {
        return [
            { tag: "empty", input: "", enabled: false },
            { tag: "spaces and tabs", input: "  \t ", enabled: false },
            { tag: "newlines only", input: "\n\n", enabled: true },
            { tag: "words", input: " why? ", enabled: true }
        ]
    }
    function test_sendButtonRule(data) {
        const view = makeView()
        view.input = data.input
        const send = part(view, "send")
        compare(send.enabled, data.enabled)
        // Newlines alone leave the button usable, but the question trims to nothing.
        mouseClick(send)
        if (data.input.trim() === "") compare(view.messages.count, 0)
        else verify(view.messages.count >= 1)
    }

    function test_reviewButtonsFollowTheCurrentFindings() {
        TestSupport.setFindings(twoFindings)
        const view = makeView()
        view.ask("What is using the most space?")
        tryCompare(view.messages, "count", 2)
        const reply = view.bubbles.itemAt(1)
        compare(reply.ids, ["largeFiles", "oldDownloads"])
        tryCompare(reply.reviewButtons, "count", 2)
        compare(reply.reviewButtons.itemAt(0).text, "Review Large files")
        compare(reply.reviewButtons.itemAt(1).text, "Review Old downloads")
        compare(reply.caption.text, "Built-in matcher \u00B7 on device")
        mouseClick(reply.reviewButtons.itemAt(1))
        compare(AppModel.sheetId, "f-oldDownloads")
        AppModel.closeSheet()

        // A clean-up took the large file away: its button goes from the old reply.
        TestSupport.setFindings([twoFindings[0]])
        compare(reply.reviewButtons.count, 1)
        compare(reply.reviewButtons.itemAt(0).text, "Review Old downloads")
        TestSupport.setFindings([])
        compare(reply.reviewButtons.count, 0)
    }

    function test_withoutAModelTheMatcherIsNamed() {
        const view = makeView()
        compare(view.chat.modelAvailable, false)
        view.ask("hello")
        tryCompare(view.messages, "count", 2)
        verify(!message(view, 1).usedModel)
        compare(view.bubbles.itemAt(1).caption.text, "Built-in matcher \u00B7 on device")
        // The question carries no caption.
        verify(!view.bubbles.itemAt(0).caption.visible)
    }

    function test_subtitleByTheModelsAvailability_data() {
        return [
            { tag: "no model", standIn: false, ready: false,
              subtitle: "Answers come from your scan, using Kelvo's built-in on-device matcher." },
            { tag: "model not ready", standIn: true, ready: false,
              subtitle: "Answers come from your scan, using Kelvo's built-in on-device matcher." },
            { tag: "model ready", standIn: true, ready: true,
              subtitle: "Answers come from your scan, written by an on-device language model." }
        ]
    }
    function test_subtitleByTheModelsAvailability(data) {
        if (data.standIn) AskSupport.useStandInModel(data.ready)
        const view = makeView()
        compare(part(view, "header").subtitle, data.subtitle)
    }

    function test_twoQuickQuestionsAreAnsweredInTheOrderTheAnswersArrive() {
        AskSupport.useStandInModel(true)
        const sessionsBefore = AskSupport.sessions()
        const view = makeView()
        view.ask("first")
        view.ask("second")
        compare(view.messages.count, 2)
        verify(view.thinking)
        verify(part(view, "thinking").visible)
        AskSupport.release("second")
        tryCompare(view.messages, "count", 3)
        compare(message(view, 2).text, "Model: second")
        verify(message(view, 2).usedModel)
        // The first reply to arrive ends the waiting.
        verify(!view.thinking)
        verify(!part(view, "thinking").visible)
        compare(view.bubbles.itemAt(2).caption.text, "Language model \u00B7 on device")
        AskSupport.release("first")
        tryCompare(view.messages, "count", 4)
        compare(message(view, 3).text, "Model: first")
        compare(AskSupport.sessions() - sessionsBefore, 2)
    }

    function test_aFailingModelGivesTheMatchersAnswer() {
        AskSupport.useStandInModel(true)
        const view = makeView()
        view.ask("fail")
        AskSupport.release("fail")
        tryCompare(view.messages, "count", 2)
        verify(!message(view, 1).usedModel)
        verify(message(view, 1).text.startsWith("I can answer questions about your scan"))
        compare(view.bubbles.itemAt(1).caption.text, "Built-in matcher \u00B7 on device")
    }

    // The last bubble's bottom edge, in the transcript's visible area.
    function lastBottom(view) {
        const last = view.bubbles.itemAt(view.bubbles.count - 1)
        return last.mapToItem(view.flick, 0, last.height).y
    }
    function test_theNewestMessageEndsAtTheBottomOfTheVisibleArea() {
        const view = makeView()
        for (let round = 1; round <= 8; ++round) {
            view.ask("What is using the most space? " + round)
            tryCompare(view.messages, "count", 2 * round)
            // Once the transcript outgrows the view, its end sits at the bottom, not past it.
            tryVerify(() => {
                const last = view.bubbles.itemAt(view.bubbles.count - 1)
                const before = view.bubbles.itemAt(view.bubbles.count - 2)
                const end = Math.min(view.flick.height, last.y + last.height)
                return last.y > before.y + before.height && Math.abs(lastBottom(view) - end) < 1
            }, 3000, "round " + round + ": the last bubble ends at " + lastBottom(view) + " of " + view.flick.height)
        }
        verify(view.flick.contentHeight > view.flick.height)
    }

    function test_aReplyPendingWhenTheScreenGoesIsDropped() {
        AskSupport.useStandInModel(true)
        let view = makeView()
        view.ask("first")
        view.destroy()
        wait(0)
        AskSupport.release("first")
        wait(200)
        view = makeView()
        compare(view.messages.count, 0)
        verify(!view.thinking)
        verify(part(view, "suggestionsTitle").visible)
    }
}
