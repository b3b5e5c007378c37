import QtQuick
import QtTest
import Kelvo
import KelvoTest
import KelvoSheetTest

// The clean-up overlay on the real shell and AppModel: a real clean-up of
// fixture files into the fixture Trash through the review sheet, the moving
// state for at least 1.8 s, the exact summary, input swallowed while it
// shows, and its three buttons.
TestCase {
    id: testCase
    name: "Overlay"
    when: windowShown
    visible: true  // TestCase hides itself by default; clicks need visible items
    width: 1080
    height: 740

    Component {
        id: contentView
        ContentView { width: 1080; height: 740 }
    }
    Component {
        id: preferences
        Preferences {}
    }
    Component {
        id: summaryComponent
        CleaningSummary {}
    }
    Component {
        id: movingComponent
        CleaningMoving {}
    }

    function init() {
        TestSupport.reset()
        AppModel.phase = AppModel.Phase.idle
    }

    function cleanup() {
        if (AppModel.cleaning.shown) {
            tryVerify(() => AppModel.cleaning.finished, 10000)
            AppModel.dismissCleaning()
        }
    }

    function shell() {
        createTemporaryObject(preferences, testCase).onboarded = true
        const view = createTemporaryObject(contentView, testCase)
        verify(view.shell !== null)
        return view
    }

    // Results with `names` as files of one Safe finding, all selected; the
    // review sheet opened through "Review & Clean".
    function openReviewOf(view, names, sizes) {
        const items = []
        for (let i = 0; i < names.length; ++i) {
            if (sizes[i] > 0) SheetSupport.write(names[i], "k".repeat(sizes[i]))
            items.push({ path: names[i], size: sizes[i] })
        }
        SheetSupport.setFindings([{ kind: "caches", rating: "safe", items: items }])
        SheetSupport.select(names)
        AppModel.phase = AppModel.Phase.results
        const home = view.shell.detail.current.item
        tryVerify(() => home.currentView && home.currentView.objectName === "resultsHome")
        waitForItemPolished(home.currentView)
        tryVerify(() => !home.currentView.reviewClean.parent.parent.gliding)
        mouseClick(home.currentView.reviewClean)
        tryVerify(() => view.shell.sheets.presented && view.shell.sheets.content !== null)
        return view.shell.sheets.content
    }

    function overlayOf(view) {
        tryVerify(() => view.shell.overlay.item !== null)
        return view.shell.overlay.item
    }

    function test_realCleanUpThroughTheReviewSheet() {
        const view = shell()
        const names = [".cache/ov/one.bin", ".cache/ov/two.bin"]
        const sheet = openReviewOf(view, names, [8192, 4096])
        const historyBefore = AppModel.history.rowCount()

        // Return on the review sheet moves the ticked files.
        const started = Date.now()
        keyClick(Qt.Key_Return)
        verify(AppModel.cleaning.shown)
        const overlay = overlayOf(view)
        compare(overlay.cleaning.total, 2)
        verify(!overlay.finished)
        verify(overlay.moving !== null)

        // Nothing below can be used while it shows: clicks and keys stay in it.
        mouseClick(findChild(view.shell.sidebar, "row-history"))
        keyClick(Qt.Key_Down)
        compare(view.screen, "home")

        tryVerify(() => overlay.finished, 10000)
        const shownFor = Date.now() - started
        verify(shownFor >= 1800, "summary after " + shownFor + " ms")
        // The moved files are in the fixture Trash and gone from home.
        compare(SheetSupport.trashNames(), ["one.bin", "two.bin"])
        verify(!SheetSupport.exists(names[0]) && !SheetSupport.exists(names[1]))
        compare(AppModel.history.rowCount(), historyBefore + 1)

        tryVerify(() => overlay.summary !== null)
        const summary = overlay.summary
        compare(findChild(summary, "freed").text, "Cleaned up 12 KB")
        compare(findChild(summary, "outcome").text, "2 items moved to the Trash.")
        compare(findChild(summary, "reminder").text,
                "Nothing was deleted. The space comes back when you empty the Trash in your file manager, and you can put everything back from History until then.")
        // The moved files left the findings: the results now say so.
        compare(AppModel.findings.rowCount(), 0)

        // "Open Trash" keeps the overlay up; Return then does what "Done" does.
        mouseClick(summary.openTrash)
        compare(TestSupport.openedUrls, [TestSupport.trashUrl()])
        verify(AppModel.cleaning.shown)
        keyClick(Qt.Key_Return)
        verify(!AppModel.cleaning.shown)
        compare(view.screen, "home")
        tryCompare(view.shell.overlay, "item", null, 3000)
        // The keys are back where they were: the sidebar moves again.
        keyClick(Qt.Key_Down)
        compare(view.screen, "photos")
    }

    function test_viewHistoryShowsTheRecord() {
        const view = shell()
        const historyBefore = AppModel.history.rowCount()
        openReviewOf(view, [".cache/ov/three.bin"], [4096])
        keyClick(Qt.Key_Return)
        const overlay = overlayOf(view)
        tryVerify(() => overlay.summary !== null, 10000)
        compare(findChild(overlay.summary, "outcome").text, "1 item moved to the Trash.")
        // History already holds the record when the summary shows.
        compare(AppModel.history.rowCount(), historyBefore + 1)
        // The list model's roles: title is Qt.UserRole + 3, itemCount + 5.
        compare(AppModel.history.data(AppModel.history.index(0, 0), Qt.UserRole + 3), "Smart Scan clean-up")
        compare(AppModel.history.data(AppModel.history.index(0, 0), Qt.UserRole + 5), 1)
        mouseClick(overlay.summary.viewHistory)
        verify(!AppModel.cleaning.shown)
        compare(view.screen, "history")
        compare(AppModel.requestedScreen, "")
        compare(view.shell.detail.current.screen, "history")
        tryCompare(view.shell.overlay, "item", null, 3000)
    }

    function test_cleanUpWhereEveryItemFails() {
        const view = shell()
        // Listed but never written: the mover finds nothing to move.
        openReviewOf(view, [".cache/ov/gone-a", ".cache/ov/gone-b"], [0, 0])
        keyClick(Qt.Key_Return)
        const overlay = overlayOf(view)
        tryVerify(() => overlay.summary !== null, 10000)
        compare(findChild(overlay.summary, "freed").text, "Cleaned up Zero KB")
        compare(findChild(overlay.summary, "outcome").text, "0 items moved to the Trash, 2 couldn't be moved.")
        mouseClick(overlay.summary.done)
        verify(!AppModel.cleaning.shown)
    }

    function test_outcomeLine_data() {
        return [
            { tag: "one moved", moved: 1, failed: 0, want: "1 item moved to the Trash." },
            { tag: "two moved one failed", moved: 2, failed: 1, want: "2 items moved to the Trash, 1 couldn't be moved." },
            { tag: "none moved", moved: 0, failed: 3, want: "0 items moved to the Trash, 3 couldn't be moved." },
            { tag: "many", moved: 1200, failed: 0, want: "1200 items moved to the Trash." },
        ]
    }
    function test_outcomeLine(data) {
        const summary = createTemporaryObject(summaryComponent, testCase,
                                              { cleaning: { freed: 2048000, moved: data.moved, failed: data.failed } })
        compare(findChild(summary, "outcome").text, data.want)
        compare(findChild(summary, "freed").text, "Cleaned up 2 MB")
    }

    function test_summaryBadgeCastsNoShadow() {
        const summary = createTemporaryObject(summaryComponent, testCase, { cleaning: { freed: 1, moved: 1, failed: 0 } })
        const badge = findChild(summary, "badge")
        verify(badge !== null)
        const stack = [badge]
        while (stack.length > 0) {
            const item = stack.pop()
            verify(!(item instanceof SoftShadow), "a shadow under the badge")
            for (let i = 0; i < item.children.length; ++i) stack.push(item.children[i])
        }
        verify(badge.children.length >= 2)  // the gradient disc and the check are there
    }

    function test_movingStateBeforeTheFirstReport() {
        const moving = createTemporaryObject(movingComponent, testCase, { cleaning: { total: 3, done: 0, current: "" } })
        compare(moving.countText.text, "0 of 3")
        compare(moving.ring.shown, 0)
        compare(moving.currentText.text, "")
        // Progress then rolls the count up and fills the ring.
        moving.cleaning = { total: 3, done: 2, current: "report.pdf" }
        tryCompare(moving.countText, "text", "2 of 3")
        tryVerify(() => Math.abs(moving.ring.shown - 2 / 3) < 0.01)
        compare(moving.currentText.text, "report.pdf")
        verify(moving.ring.spin)
    }
}
