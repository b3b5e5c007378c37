import QtQuick
import QtTest
import QtQuick.Templates as T
import Kelvo
import KelvoTest
import KelvoSheetTest

// The Home screen in its three phases, driven by clicks and keys on the real
// shell with the real AppModel on the fixture home: a real Smart Scan of
// fixture files, Cancel, "Scan again" and "Show last results", the texts of
// each phase, the threshold slider and the glide of the tied ring and button.
TestCase {
    id: testCase
    name: "Home"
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
        id: progressList
        ScanProgressList { width: 420 }
    }
    SignalSpy {
        id: phaseSpy
        target: AppModel
        signalName: "phaseChanged"
    }

    property var phases: []
    Connections {
        target: AppModel
        function onPhaseChanged() { testCase.phases.push(AppModel.phaseName) }
    }

    function init() {
        TestSupport.reset()
        AppModel.phase = AppModel.Phase.idle
        AppModel.fdaGranted = true
        AppModel.largeThresholdMB = 500
        phases = []
    }

    function cleanup() {
        // No scan may outlive its test.
        AppModel.cancelScan()
        tryCompare(AppModel, "phaseName", AppModel.phaseName === "scanning" ? "idle" : AppModel.phaseName, 20000)
        AppModel.phase = AppModel.Phase.idle
    }

    // The Home screen as a launch after onboarding shows it.
    function homeScreen() {
        createTemporaryObject(preferences, testCase).onboarded = true
        const view = createTemporaryObject(contentView, testCase)
        verify(view.shell !== null)
        const home = view.shell.detail.current.item
        verify(home)
        return home
    }

    function viewOf(home, phase) {
        tryVerify(() => home.currentView !== null && home.currentView.objectName === phase + "Home", 5000)
        return home.currentView
    }

    function headlineOf(view) {
        return view.headline.text
    }

    function test_idleTexts_data() {
        return [
            { tag: "no findings", findings: [], headline: "Run a Smart Scan to see what you can safely free", showLast: false },
            { tag: "safe bytes", headline: "You can safely free 1.5 MB", showLast: true,
              findings: [{ kind: "caches", rating: "safe", items: [{ path: ".cache/a", size: 1000000 }, { path: ".cache/b", size: 500000 }] }] },
            // Files of their own rated Safe count even in a finding rated Review.
            { tag: "own safe rating", headline: "You can safely free 2 MB", showLast: true,
              findings: [{ kind: "largeFiles", rating: "review", items: [{ path: "a.iso", size: 2000000, rating: "safe" },
                                                                         { path: "b.mkv", size: 9000000 }] }] },
            { tag: "nothing safe", headline: "Run a Smart Scan to see what you can safely free", showLast: true,
              findings: [{ kind: "largeFiles", rating: "review", items: [{ path: "a.mkv", size: 9000000 }] }] },
        ]
    }
    function test_idleTexts(data) {
        TestSupport.setFindings(data.findings)
        const idle = viewOf(homeScreen(), "idle")
        tryVerify(() => AppModel.breakdownReady)
        tryCompare(idle.headline, "text", data.headline)
        tryCompare(idle.headline.shown, "text", data.headline)
        compare(idle.showLastResults.visible, data.showLast)
        compare(idle.smartScan.text, "Smart Scan")
        compare(idle.thresholdLabel.text, "Large files: 500 MB or bigger")
    }

    function test_headlineFollowsTheFindings() {
        const idle = viewOf(homeScreen(), "idle")
        verify(!idle.showLastResults.visible)
        TestSupport.setFindings([{ kind: "npm", rating: "safe", items: [{ path: ".npm/_cacache", size: 3000000 }] }])
        compare(idle.headline.text, "You can safely free 3 MB")
        verify(idle.showLastResults.visible)
        TestSupport.setFindings([])
        compare(idle.headline.text, "Run a Smart Scan to see what you can safely free")
        verify(!idle.showLastResults.visible)
    }

    function test_thresholdSlider() {
        const idle = viewOf(homeScreen(), "idle")
        const slider = idle.slider
        // Dragged to either end: 50 and 5000.
        mousePress(slider, 1, slider.height / 2)
        mouseRelease(slider, 1, slider.height / 2)
        compare(AppModel.largeThresholdMB, 50)
        compare(idle.thresholdLabel.text, "Large files: 50 MB or bigger")
        mousePress(slider, slider.width - 1, slider.height / 2)
        mouseRelease(slider, slider.width - 1, slider.height / 2)
        compare(AppModel.largeThresholdMB, 5000)
        compare(idle.thresholdLabel.text, "Large files: 5000 MB or bigger")
        // Every step is 50; a press anywhere snaps to a step.
        slider.forceActiveFocus()
        keyClick(Qt.Key_Left)
        compare(AppModel.largeThresholdMB, 4950)
        mousePress(slider, slider.width * 0.3, slider.height / 2)
        mouseRelease(slider, slider.width * 0.3, slider.height / 2)
        compare(AppModel.largeThresholdMB % 50, 0)
        // A threshold set elsewhere shows as a whole number.
        AppModel.largeThresholdMB = 1234.9
        compare(idle.thresholdLabel.text, "Large files: 1234 MB or bigger")
    }

    // Two cache folders (Safe) and one large file (Review) below the fixture home.
    function writeScanFixture() {
        SheetSupport.write(".cache/thumbnails/a.png", "t".repeat(409600))
        SheetSupport.write(".cache/fontconfig/b.cache", "f".repeat(819200))
        SheetSupport.write("Videos/holiday.mkv", "v".repeat(60 * 1048576))
    }

    function test_realScanShowsProgressThenResults() {
        writeScanFixture()
        writeManyFiles()
        const home = homeScreen()
        const idle = viewOf(home, "idle")
        AppModel.largeThresholdMB = 50
        const snapshotsBefore = AppModel.snapshots.rowCount()

        // A double click: the second press comes while the scan runs and is ignored.
        TestSupport.holdScans(true)
        mouseClick(idle.smartScan)
        compare(AppModel.phaseName, "scanning")
        const scanning = viewOf(home, "scanning")
        mouseClick(idle.smartScan)
        TestSupport.holdScans(false)
        compare(findChild(scanning.card, "title").text, "Scanning your computer…")
        verify(!scanning.accessNote.visible)
        verify(scanning.ring.scanning)

        // What the scanning view shows last, just before the results replace
        // it: the final copy of the progress.
        const list = scanning.progressList
        let last = null
        const grab = () => {
            if (AppModel.phaseName !== "results") return
            const rows = []
            for (let i = 0; i < list.steps.count; ++i)
                rows.push(list.steps.itemAt(i).name + ":" + list.steps.itemAt(i).stepState)
            last = { rows: rows, files: list.filesText.text, current: list.currentText.text }
        }
        AppModel.phaseChanged.connect(grab)
        const results = viewOf(home, "results")
        AppModel.phaseChanged.disconnect(grab)
        compare(phases, ["scanning", "results"])
        compare(AppModel.snapshots.rowCount(), snapshotsBefore + 1)

        verify(last)
        compare(last.rows, ["Caches & logs:done", "Backups & updates:done", "Developer tools:done", "Package caches:done",
                            "Trash & mail:done", "Language packs:done", "Downloads:done", "Large & old files:done",
                            "Duplicate files:done", "Photos:done"])
        verify(AppModel.scanProgress.files > 3000)
        compare(last.files, Format.count(AppModel.scanProgress.files) + " files examined")
        verify(last.files.indexOf(",") > 0, last.files)  // digit grouping
        verify(last.current.startsWith("~/"), last.current)

        compare(results.headline.text, "You can safely free 1.2 MB")
        compare(results.reviewClean.text, "Review & Clean 1.2 MB")
        verify(results.reviewClean.enabled)
        compare(results.counts.text, "2 findings · 64.1 MB you could review in total")
        // Largest safe bytes first.
        const cards = results.grid.repeater
        compare(cards.count, 2)
        compare(findChild(cards.itemAt(0), "title").text, "App caches")
        compare(findChild(cards.itemAt(0), "count").text, "2 items")
        compare(findChild(cards.itemAt(1), "title").text, "Large files")
    }

    // Enough files and pictures that a scan runs for a while.
    function writeManyFiles() {
        if (SheetSupport.exists("many/d0/f0")) return
        for (let i = 0; i < 20000; ++i) SheetSupport.write("many/d" + (i % 100) + "/f" + i, "file " + i)
    }

    function test_cancelReturnsToIdleWithThePreviousResults() {
        TestSupport.setFindings([{ kind: "caches", rating: "safe", items: [{ path: ".cache/old", size: 4000000 }] }])
        TestSupport.holdScans(true)  // the scan waits for Cancel, however fast the machine
        const home = homeScreen()
        const idle = viewOf(home, "idle")
        compare(idle.headline.text, "You can safely free 4 MB")

        mouseClick(idle.smartScan)
        const scanning = viewOf(home, "scanning")
        waitForItemPolished(scanning.card)  // the layout has placed the button
        // While "Cancel" still glides out of "Smart Scan", a press where it
        // is going reaches it.
        verify(scanning.cancelSlot.gliding)
        mouseClick(scanning.cancelSlot)
        mouseClick(scanning.cancelSlot)  // a second press changes nothing more
        const back = viewOf(home, "idle")
        compare(phases, ["scanning", "idle"])
        compare(back.headline.text, "You can safely free 4 MB")
        verify(back.showLastResults.visible)

        // "Show last results" brings them back without scanning.
        mouseClick(back.showLastResults)
        const results = viewOf(home, "results")
        compare(phases, ["scanning", "idle", "results"])
        compare(results.headline.text, "You can safely free 4 MB")
        compare(results.grid.repeater.count, 1)
        TestSupport.holdScans(false)
    }

    function test_scanAgainReturnsToIdleWithTheSameAmount() {
        TestSupport.setFindings([{ kind: "caches", rating: "safe", items: [{ path: ".cache/x", size: 2500000 }] },
                                 { kind: "trash", items: [{ path: ".local/share/Trash/files/y", size: 100000 }] }])
        AppModel.phase = AppModel.Phase.results
        const home = homeScreen()
        const results = viewOf(home, "results")
        // A single cleanable finding still takes the plural; the Trash is not counted in the total.
        compare(results.counts.text, "2 findings · 2.5 MB you could review in total")
        mouseClick(results.scanAgain)
        const idle = viewOf(home, "idle")
        compare(AppModel.phaseName, "idle")
        compare(idle.headline.text, "You can safely free 2.5 MB")
        compare(AppModel.findings.rowCount(), 2)
    }

    function test_resultsTexts_data() {
        return [
            { tag: "empty scan", findings: [], select: [], headline: "Nothing is rated Safe right now",
              counts: "0 findings · Zero KB you could review in total", button: "Review & Clean Zero KB", enabled: false },
            { tag: "one finding", select: [".npm/_cacache"], headline: "You can safely free 1 MB",
              findings: [{ kind: "npm", rating: "safe", items: [{ path: ".npm/_cacache", size: 1000000 }] }],
              counts: "1 findings · 1 MB you could review in total", button: "Review & Clean 1 MB", enabled: true },
            // Selected files count in the button whatever their rating.
            { tag: "review selected", select: ["big.iso"], headline: "Nothing is rated Safe right now",
              findings: [{ kind: "largeFiles", rating: "review", items: [{ path: "big.iso", size: 7000000 }, { path: "b", size: 1000000 }] }],
              counts: "1 findings · 8 MB you could review in total", button: "Review & Clean 7 MB", enabled: true },
        ]
    }
    function test_resultsTexts(data) {
        SheetSupport.setFindings(data.findings)
        SheetSupport.select(data.select)
        AppModel.phase = AppModel.Phase.results
        const results = viewOf(homeScreen(), "results")
        compare(results.headline.text, data.headline)
        compare(results.counts.text, data.counts)
        compare(results.reviewClean.text, data.button)
        compare(results.reviewClean.enabled, data.enabled)
        compare(results.grid.repeater.count, data.findings.length)
        verify(!results.accessNote.visible)
    }

    function test_reviewCleanOpensTheSmartScanPlan() {
        SheetSupport.setFindings([{ kind: "caches", rating: "safe", items: [{ path: ".cache/a", size: 1000000 }] }])
        SheetSupport.select([".cache/a"])
        AppModel.phase = AppModel.Phase.results
        const results = viewOf(homeScreen(), "results")
        mouseClick(results.reviewClean)
        verify(AppModel.sheetId.startsWith("p-"))
        compare(AppModel.planTitle, "Smart Scan clean-up")
        compare(AppModel.planSections.length, 1)
        AppModel.closeSheet()
    }

    function test_reviewCleanWithOnlyLeftOutPathsOpensNothing() {
        // The Trash finding is not cleanable and the home folder itself is
        // protected: both stay out of the plan.
        SheetSupport.setFindings([{ kind: "trash", items: [{ path: ".local/share/Trash/files/z", size: 1000000 }] },
                                  { kind: "largeFiles", items: [{ path: SheetSupport.home(), size: 5000000 }] }])
        SheetSupport.select([".local/share/Trash/files/z", SheetSupport.home()])
        AppModel.phase = AppModel.Phase.results
        const results = viewOf(homeScreen(), "results")
        verify(results.reviewClean.enabled)
        mouseClick(results.reviewClean)
        wait(50)
        compare(AppModel.sheetId, "")
    }

    function test_accessNotesOnlyWhileAccessIsMissing() {
        const home = homeScreen()
        AppModel.fdaGranted = false
        AppModel.phase = AppModel.Phase.scanning
        const scanning = viewOf(home, "scanning")
        verify(scanning.accessNote.visible)
        compare(findChild(scanning.accessNote, "text").text,
                "Full Disk Access isn't granted, so Kelvo is scanning only what the system allows.")
        AppModel.phase = AppModel.Phase.results
        const results = viewOf(home, "results")
        verify(results.accessNote.visible)
        compare(findChild(results.accessNote, "text").text,
                "Full Disk Access isn't granted, so some folders (such as Mail downloads) weren't scanned.")
        AppModel.fdaGranted = true
        verify(!results.accessNote.visible)
    }

    function test_progressRows_data() {
        const home = SheetSupport.home()
        return [
            { tag: "under home", current: home + "/Documents/report.pdf", shown: "~/Documents/report.pdf", files: 12345, filesText: "12,345 files examined" },
            { tag: "outside home", current: "/srv/data/x.bin", shown: "/srv/data/x.bin", files: 0, filesText: "0 files examined" },
            // A plain text prefix: a sibling folder whose name starts with home's is shortened too.
            { tag: "text prefix", current: home + "2/a", shown: "~2/a", files: 7, filesText: "7 files examined" },
            { tag: "before the first path", current: "", shown: "", files: 0, filesText: "0 files examined" },
        ]
    }
    function test_progressRows(data) {
        const steps = [{ name: "Caches & logs", state: "done" }, { name: "Downloads", state: "running" }, { name: "Photos", state: "pending" }]
        const list = createTemporaryObject(progressList, testCase, { progress: { files: data.files, current: data.current, steps: steps } })
        compare(list.currentText.text, data.shown)
        compare(list.filesText.text, data.filesText)
        compare(list.steps.count, 3)
        const marks = ["doneMark", "runningMark", "pendingMark"]
        for (let i = 0; i < 3; ++i) {
            const row = list.steps.itemAt(i)
            compare(row.name, steps[i].name)
            for (const mark of marks)
                tryCompare(findChild(row, mark), "visible", mark === marks[i], 2000, steps[i].name + " " + mark)
        }
        compare(String(findChild(list.steps.itemAt(2), "name").color), String(Theme.secondary))
        compare(String(findChild(list.steps.itemAt(1), "name").color), String(Theme.primary))
    }

    function test_longPathIsShortenedInTheMiddleOnOneLine() {
        const longPath = "/srv/" + "very-long-folder-name/".repeat(20) + "end.bin"
        const list = createTemporaryObject(progressList, testCase, { progress: { files: 1, current: longPath, steps: [] } })
        verify(list.currentText.width <= 380)
        verify(list.currentText.truncated)
        compare(list.currentText.lineCount, 1)
    }

    function test_ringAndButtonGlideBetweenPhases() {
        TestSupport.setFindings([{ kind: "caches", rating: "safe", items: [{ path: ".cache/a", size: 1000000 }] }])
        const home = homeScreen()
        const idle = viewOf(home, "idle")
        waitForRendering(idle)
        const idleButtonWidth = idle.smartScan.width
        mouseClick(idle.showLastResults)
        const results = viewOf(home, "results")
        // The new ring starts at the old one's size and springs to its own.
        const tie = results.ring.parent  // the tie's holder
        verify(tie.width > 250, "starts near 320: " + tie.width)
        const button = results.reviewClean
        verify(Math.abs(button.width - idleButtonWidth) < 30, "starts near the old button: " + button.width)
        tryCompare(tie, "width", 150, 4000)
        tryCompare(button, "width", button.implicitWidth, 4000)
        // Every phase builds its own ring, which grows again.
        verify(results.ring !== idle.ring)
    }

    Component {
        id: resultsGrid
        ResultsGrid { width: 700; height: 300 }
    }
    // The scroll bar has a lane of its own: it draws over no card and no
    // letter of the note below them.
    function test_theResultsScrollBarCoversNoCardOrNote() {
        const kinds = ["caches", "logs", "homebrew", "npm", "pip", "gradle", "largeFiles", "oldFiles"]
        TestSupport.setFindings(kinds.map(k => ({ kind: k, rating: "review", items: [{ path: k + "/a", size: 1000000 }] })))
        const grid = createTemporaryObject(resultsGrid, testCase)
        tryCompare(grid.repeater, "count", kinds.length)
        waitForRendering(grid)
        const bar = grid.T.ScrollBar.vertical
        verify(bar.visible)
        const barLeft = bar.mapToItem(grid, 0, 0).x
        const cards = findChild(grid, "cards")
        const note = findChild(grid, "ratingsNote")
        verify(cards.mapToItem(grid, cards.width, 0).x <= barLeft, "cards end at " + cards.mapToItem(grid, cards.width, 0).x + ", the bar starts at " + barLeft)
        verify(note.mapToItem(grid, note.width, 0).x <= barLeft, "the note ends at " + note.mapToItem(grid, note.width, 0).x)
    }
}
