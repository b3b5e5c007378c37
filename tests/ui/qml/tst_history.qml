import QtQuick
import QtTest
import Kelvo
import KelvoTest
import KelvoSheetTest

// The History screen on the real AppModel: the empty state, each record's
// card with its summary, badge and Restore, Details/Hide with at most 200
// rows, and Restore of a real clean-up on the fixture home with the message
// it returns.
TestCase {
    id: testCase
    name: "History"
    when: windowShown
    visible: true
    width: 900
    height: 740

    Component {
        id: viewComponent
        HistoryView { width: 900; height: 740 }
    }

    readonly property double stamp: Date.UTC(2026, 11, 18, 15, 4)

    function init() {
        TestSupport.reset()
        SheetSupport.setHistory([])
    }
    function cleanup() {
        if (AppModel.cleaning.shown) {
            tryVerify(() => AppModel.cleaning.finished, 5000)
            AppModel.dismissCleaning()
        }
        SheetSupport.setHistory([])
    }

    function part(item, name) { return findChild(item, name) }
    function card(view, i) { return view.cards.itemAt(i) }
    function items(n, restored) {
        const out = SheetSupport.manyItems(n)
        for (const i of out) i.restored = restored === true
        return out
    }
    function makeView() {
        const view = createTemporaryObject(viewComponent, testCase)
        waitForRendering(view)
        return view
    }

    function test_emptyHistory() {
        const view = makeView()
        compare(view.cards.count, 0)
        verify(part(view, "emptyCard").visible)
        verify(!part(view, "messageCard").visible)
    }

    function test_cardsInStoredOrderWithTheirSummary() {
        SheetSupport.setHistory([
            { title: "Smart Scan clean-up", date: stamp, items: [{ path: "a", size: 4096 }] },
            { title: "Uninstall Foo", date: stamp, items: [{ path: "b", size: -9000 }, { path: "c", size: 1000 }] }
        ])
        const view = makeView()
        compare(view.cards.count, 2)
        verify(!part(view, "emptyCard").visible)
        compare(part(card(view, 0), "title").text, "Smart Scan clean-up")
        compare(part(card(view, 1), "title").text, "Uninstall Foo")
        // One item keeps the plural word; a negative total shows as zero.
        verify(part(card(view, 0), "summary").text.endsWith(" \u00B7 1 items \u00B7 4 KB"))
        verify(part(card(view, 1), "summary").text.endsWith(" \u00B7 2 items \u00B7 Zero KB"))
        verify(part(card(view, 0), "summary").text.indexOf("2026") >= 0)
    }

    function test_openCardDrawsAtMost200Rows_data() {
        return [
            { tag: "250 items", n: 250, rows: 200, overflow: "\u2026and 50 more" },
            { tag: "exactly 200", n: 200, rows: 200, overflow: "" },
            { tag: "one item", n: 1, rows: 1, overflow: "" }
        ]
    }
    function test_openCardDrawsAtMost200Rows(data) {
        SheetSupport.setHistory([{ title: "Big clean-up", date: stamp, items: items(data.n) }])
        const view = makeView()
        const c = card(view, 0)
        compare(part(c, "details").text, "Details")
        compare(c.rows.repeater.count, 0)  // closed: no rows built
        mouseClick(part(c, "details"))
        compare(part(c, "details").text, "Hide")
        compare(c.rows.repeater.count, data.rows)
        tryVerify(() => c.rows.height > 0 && c.height > c.rows.height, 3000)  // the drawer has opened
        compare(part(c, "overflow").visible, data.overflow !== "")
        if (data.overflow !== "") compare(part(c, "overflow").text, data.overflow)
        compare(part(c.rows.repeater.itemAt(0), "location").text, "~/many/file-0")
        mouseClick(part(c, "details"))
        compare(part(c, "details").text, "Details")
        tryVerify(() => c.rows.repeater.count === 0, 3000)
    }

    function test_aClosedCardIsItsHeaderAndMargins() {
        SheetSupport.setHistory([{ title: "Clean-up", date: stamp, items: items(3) }])
        const view = makeView()
        const c = card(view, 0)
        fuzzyCompare(c.height, part(c, "header").height + 36, 0.5)
        mouseClick(part(c, "details"))
        tryVerify(() => Math.abs(c.height - (part(c, "header").height + 36 + 10 + c.rows.height)) < 0.5, 3000,
                  "open height " + c.height)
        mouseClick(part(c, "details"))
        tryVerify(() => Math.abs(c.height - (part(c, "header").height + 36)) < 0.5, 3000, "closed height " + c.height)
    }

    // Restore changes the record's row only: the open card is the same card, still open, its height unmoved.
    function test_restoreKeepsAnOpenCardOpen() {
        SheetSupport.write("Restore/one.txt", "one")
        SheetSupport.openPlan("Smart Scan clean-up", [{ id: "caches", title: "App caches", symbol: "folder.fill",
            entries: [{ path: "Restore/one.txt", size: 4096 }] }])
        AppModel.confirmOpenPlan([0])
        tryVerify(() => AppModel.history.rowCount() === 1, 5000)
        const view = makeView()
        const c = card(view, 0)
        mouseClick(part(c, "details"))
        tryVerify(() => c.rows.repeater.count === 1 && Math.abs(c.height - (part(c, "header").height + 46 + c.rows.height)) < 0.5, 3000)
        const open = c.height
        const row = c.rows.repeater.itemAt(0)
        compare(part(row, "state").name, "circle")

        mouseClick(part(c, "restore"))
        compare(part(view, "message").text, "Restored 1 item.")
        compare(card(view, 0), c)
        verify(c.expanded)
        compare(c.rows.repeater.itemAt(0), row)
        compare(part(row, "state").name, "checkmark.circle.fill")
        compare(part(c, "badge").symbol, "arrow.uturn.backward.circle.fill")
        for (let k = 0; k < 5; ++k) {
            fuzzyCompare(c.height, open, 0.5)
            wait(40)
        }
    }

    function test_cardsOpenIndependently() {
        SheetSupport.setHistory([
            { title: "First", date: stamp, items: items(3) },
            { title: "Second", date: stamp, items: items(2) }
        ])
        const view = makeView()
        mouseClick(part(card(view, 1), "details"))
        mouseClick(part(card(view, 0), "details"))
        verify(card(view, 0).expanded && card(view, 1).expanded)
        mouseClick(part(card(view, 1), "details"))
        verify(card(view, 0).expanded && !card(view, 1).expanded)
    }

    function test_badgeAndRestoreFollowTheRecord_data() {
        return [
            { tag: "fully restored", restored: [true, true], symbol: "arrow.uturn.backward.circle.fill", enabled: false },
            { tag: "partly restored", restored: [true, false], symbol: "trash.fill", enabled: true },
            { tag: "nothing restored", restored: [false, false], symbol: "trash.fill", enabled: true },
            { tag: "no items", restored: [], symbol: "trash.fill", enabled: true }
        ]
    }
    function test_badgeAndRestoreFollowTheRecord(data) {
        const list = data.restored.map((r, k) => ({ path: "f" + k, size: 10, restored: r }))
        SheetSupport.setHistory([{ title: "Clean-up", date: stamp, items: list }])
        const view = makeView()
        const c = card(view, 0)
        compare(part(c, "badge").symbol, data.symbol)
        compare(part(c, "restore").enabled, data.enabled)
        mouseClick(part(c, "details"))  // opens whatever the state
        compare(c.rows.repeater.count, list.length)
        for (let k = 0; k < list.length; ++k)
            compare(part(c.rows.repeater.itemAt(k), "state").name, list[k].restored ? "checkmark.circle.fill" : "circle")
    }

    // A real clean-up of two files, then Restore from its card.
    function test_restorePutsFilesBackWithItsMessage() {
        SheetSupport.write("Restore/one.txt", "one")
        SheetSupport.write("Restore/two.txt", "two")
        SheetSupport.openPlan("Smart Scan clean-up", [{ id: "caches", title: "App caches", symbol: "folder.fill",
            entries: [{ path: "Restore/one.txt", size: 4096 }, { path: "Restore/two.txt", size: 4096 }] }])
        AppModel.confirmOpenPlan([0, 1])
        tryVerify(() => AppModel.history.rowCount() === 1, 5000)
        verify(!SheetSupport.exists("Restore/one.txt"))

        const view = makeView()
        const c = card(view, 0)
        compare(part(c, "title").text, "Smart Scan clean-up")
        verify(part(c, "summary").text.endsWith(" \u00B7 2 items \u00B7 8 KB"))

        // Something now stands where one of them was: that one cannot come back.
        SheetSupport.write("Restore/two.txt", "new")
        mouseClick(part(c, "restore"))
        verify(part(view, "messageCard").visible)
        compare(part(view, "message").text, "Restored 1; 1 couldn't be restored (already emptied from the Trash, or something exists at the original location).")
        compare(SheetSupport.read("Restore/one.txt"), "one")
        compare(SheetSupport.read("Restore/two.txt"), "new")
        compare(part(card(view, 0), "badge").symbol, "trash.fill")
        verify(part(card(view, 0), "restore").enabled)

        // Once the place is free, a second press brings back the rest and replaces the message.
        SheetSupport.remove("Restore/two.txt")
        mouseClick(part(card(view, 0), "restore"))
        compare(part(view, "message").text, "Restored 1 item.")
        compare(SheetSupport.read("Restore/two.txt"), "two")
        compare(part(card(view, 0), "badge").symbol, "arrow.uturn.backward.circle.fill")
        verify(!part(card(view, 0), "restore").enabled)
    }
}
