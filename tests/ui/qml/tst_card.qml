import QtQuick
import QtTest
import Kelvo
import KelvoTest

// The finding card: its texts from a real finding of AppModel, its buttons
// ("Review" opens the finding sheet, "Open Trash" the profile's Trash
// folder), its height and its staggered entrance.
TestCase {
    id: testCase
    name: "FindingCard"
    when: windowShown
    visible: true  // TestCase hides itself by default; clicks need visible items
    width: 900
    height: 700

    Component {
        id: cardComponent
        FindingCard { width: 380 }
    }
    // Cards exactly as a results grid makes them: from AppModel's list model.
    Component {
        id: gridComponent
        Column {
            property alias repeater: repeater
            Repeater {
                id: repeater
                model: AppModel.findings
                delegate: FindingCard {
                    required property var model
                    width: 380
                    finding: model
                }
            }
        }
    }

    function init() {
        TestSupport.reset()
    }

    function finding(overrides) {
        const f = { kind: "caches", title: "App caches", explanation: "Temporary data.", symbol: "internaldrive.fill",
                    category: "caches", rating: "safe", reason: "Apps rebuild these.", itemCount: 2, totalSize: 1500000, cleanable: true }
        for (const k in overrides) f[k] = overrides[k]
        return f
    }

    function text(card, name) { return findChild(card, name).text }

    function test_textsFromARealFinding() {
        TestSupport.setFindings([
            { kind: "logs", rating: "safe", reason: "Old logs are safe to remove.",
              items: [{ path: "a.log", size: 1000000 }, { path: "b.log", size: 234567 }] },
            { kind: "largeFiles", rating: "review", items: [{ path: "movie.mkv", size: 3200000000 }] }
        ])
        const grid = createTemporaryObject(gridComponent, testCase)
        compare(grid.repeater.count, 2)

        const logs = grid.repeater.itemAt(0)
        compare(text(logs, "title"), "Log files")
        compare(text(logs, "size"), "1.2 MB")
        // The linux wording of "written by apps and macOS".
        compare(text(logs, "explanation"), "Diagnostic notes written by apps and the system. Only useful when troubleshooting.")
        compare(text(logs, "reason"), "Old logs are safe to remove.")
        compare(text(logs, "count"), "2 items")
        compare(findChild(logs, "rating").label.text, "Safe")
        verify(logs.actionButton.visible)
        compare(logs.actionButton.text, "Review")
        fuzzyCompare(logs.tint, Categories.color("system"), 0.001)

        const big = grid.repeater.itemAt(1)
        compare(text(big, "size"), "3.2 GB")
        compare(text(big, "count"), "1 item")
        compare(findChild(big, "rating").label.text, "Review")
    }

    function test_itemCountWording_data() {
        return [
            { tag: "none", n: 0, want: "0 items" },
            { tag: "one", n: 1, want: "1 item" },
            { tag: "two", n: 2, want: "2 items" },
            { tag: "many", n: 1234, want: "1234 items" }
        ]
    }
    function test_itemCountWording(data) {
        const card = createTemporaryObject(cardComponent, testCase, { finding: finding({ itemCount: data.n }), index: 0 })
        compare(text(card, "count"), data.want)
    }

    function test_reviewOpensTheFindingSheet() {
        const card = createTemporaryObject(cardComponent, testCase, { finding: finding({ kind: "npm", category: "developer" }), index: 0 })
        tryVerify(() => card.appeared)
        verify(findChild(card, "review").visible)
        verify(!findChild(card, "openTrash").visible)
        mouseClick(findChild(card, "review"))
        compare(AppModel.sheetId, "f-npm")
        compare(TestSupport.openedUrls, [])
    }

    function test_trashFindingOpensTheTrashFolder() {
        const card = createTemporaryObject(cardComponent, testCase,
                                           { finding: finding({ kind: "trash", category: "system", cleanable: false }), index: 0 })
        tryVerify(() => card.appeared)
        verify(!findChild(card, "review").visible)
        verify(findChild(card, "openTrash").visible)
        mouseClick(findChild(card, "openTrash"))
        compare(TestSupport.openedUrls, [TestSupport.trashUrl()])
        // The fixture home's freedesktop Trash, never the real one.
        verify(TestSupport.trashUrl().startsWith("file://" + TestSupport.home() + "/"), TestSupport.trashUrl())
        verify(TestSupport.trashUrl().endsWith("/Trash/files"), TestSupport.trashUrl())
        compare(AppModel.sheetId, "")
    }

    function test_heightIsAtLeast190AndGrowsWithText() {
        const brief = createTemporaryObject(cardComponent, testCase, { finding: finding({}), index: 0 })
        waitForRendering(brief)
        compare(brief.implicitHeight, 190)
        const tall = createTemporaryObject(cardComponent, testCase,
                                           { finding: finding({ explanation: "Long text. ".repeat(60), reason: "Because. ".repeat(40) }), index: 0 })
        tryVerify(() => tall.implicitHeight > 250, 1000, "height " + tall.implicitHeight)
        // Wrapped, never cut short.
        const explanation = findChild(tall, "explanation")
        verify(explanation.lineCount > 3)
        verify(!explanation.truncated)
    }

    function test_aLongTitleWrapsAndTheBottomRowFollowsTheReason_data() {
        return [
            { tag: "with a reason", reason: "Apps rebuild these.", under: "reason" },
            { tag: "without a reason", reason: "", under: "explanation" }
        ]
    }
    function test_aLongTitleWrapsAndTheBottomRowFollowsTheReason(data) {
        // As narrow as a grid column gets.
        const card = createTemporaryObject(cardComponent, testCase,
                                           { width: 320, index: 0,
                                             finding: finding({ title: "Files you haven't opened in a long time",
                                                                reason: data.reason }) })
        waitForRendering(card)
        const title = findChild(card, "title")
        compare(title.text, "Files you haven't opened in a long time")
        verify(title.lineCount > 1, "lines " + title.lineCount)
        verify(!title.truncated)
        verify(title.height >= title.contentHeight)
        compare(card.implicitHeight, 190)
        const above = findChild(card, data.under)
        const row = findChild(card, "bottomRow")
        fuzzyCompare(row.y - (above.y + above.height), 12, 0.5)
        verify(row.y + row.height < card.height - 18, "row at " + row.y)  // the minimum's room is left below
    }

    function test_entranceIsStaggeredByPosition_data() {
        return [
            { tag: "first", index: 0, delay: 0 },
            { tag: "second", index: 1, delay: 0.045 },
            { tag: "fourteenth", index: 13, delay: 0.585 },
            { tag: "fifteenth", index: 14, delay: 0.63 },
            { tag: "twentieth", index: 19, delay: 0.63 }
        ]
    }
    function test_entranceIsStaggeredByPosition(data) {
        const card = createTemporaryObject(cardComponent, testCase, { finding: finding({}), index: data.index })
        fuzzyCompare(card.entranceDelay, data.delay, 1e-9)
        compare(card.appeared, false)
        compare(card.opacity, 0)
        compare(card.scale, 0.94)
        tryCompare(card, "appeared", true, 2000)
        tryCompare(card, "opacity", 1, 3000)
        tryCompare(card, "scale", 1, 3000)
    }
}
