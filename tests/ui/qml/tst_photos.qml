import QtQuick
import QtTest
import Kelvo
import KelvoTest
import KelvoPhotosTest

// The Smart Photos screen on the real AppModel: the empty card before and
// after a scan, the grid of the photo findings only, in order, following the
// findings as a clean-up changes them, the adaptive columns, and "Go to Smart
// Scan" with and without a running scan.
TestCase {
    id: testCase
    name: "Photos"
    when: windowShown
    visible: true
    width: 1000
    height: 740

    Component {
        id: viewComponent
        PhotosScreen { width: 900; height: 740 }
    }
    Component {
        id: contentView
        ContentView { width: 1000; height: 740 }
    }
    Component {
        id: preferences
        Preferences {}
    }

    readonly property double stamp: Date.UTC(2026, 11, 18, 15, 4)
    readonly property string note: "Photos are analysed on this computer with Kelvo's own image analysis: feature prints find similar shots, an image classifier spots screenshots and receipts, and a sharpness score picks the best photo of each set."
    // The scan time the other tests had, given back at the end.
    property double lastScanBefore: NaN

    // Photo findings between others, as a scan lists them.
    readonly property var mixedFindings: [
        { kind: "caches", rating: "safe", items: [{ path: ".cache/app/blob", size: 9000000 }] },
        { kind: "screenshots", items: [{ path: "Desktop/Screenshot 1.png", size: 800000 },
                                       { path: "Desktop/Screenshot 2.png", size: 700000 }] },
        { kind: "largeFiles", items: [{ path: "Videos/film.mkv", size: 900000000 }] },
        { kind: "blurry", items: [{ path: "Pictures/shaky.jpg", size: 3000000 }] }
    ]

    function initTestCase() {
        lastScanBefore = AppModel.lastScan.getTime()
    }
    function cleanupTestCase() {
        PhotosSupport.setLastScan(lastScanBefore)
    }
    function init() {
        TestSupport.reset()
        AppModel.phase = AppModel.Phase.idle
        PhotosSupport.setLastScan(NaN)
    }
    function cleanup() {
        // No scan may outlive its test.
        AppModel.cancelScan()
        TestSupport.holdScans(false)
        tryVerify(() => AppModel.phaseName !== "scanning", 20000)
        AppModel.phase = AppModel.Phase.idle
        TestSupport.useProfile("linux")
    }

    function part(item, name) { return findChild(item, name) }
    function makeView(width) {
        const view = createTemporaryObject(viewComponent, testCase, width ? { width: width } : {})
        waitForRendering(view)
        return view
    }
    function kinds(view) {
        const out = []
        for (let i = 0; i < view.cards.count; ++i) out.push(view.cards.itemAt(i).finding.kind)
        return out
    }

    function test_emptyCardAsksForAScanThenSaysNothingWasFound() {
        TestSupport.setFindings([mixedFindings[0], mixedFindings[2]])  // no photo kind among them
        const view = makeView()
        verify(view.emptyCard.visible)
        verify(!view.grid.visible)
        compare(view.cards.count, 0)
        compare(part(view, "emptyTitle").text, "Run a Smart Scan to find photo clean-ups.")
        compare(part(view, "emptyNote").text, note)
        verify(view.goToScan.visible)

        // A finished scan that found no photo clean-ups.
        PhotosSupport.setLastScan(stamp)
        compare(part(view, "emptyTitle").text, "No photo clean-ups were found.")
        verify(view.emptyCard.visible)
        verify(view.goToScan.visible)
        compare(view.goToScan.text, "Go to Smart Scan")
    }

    function test_textsOnEachProfile_data() {
        return [
            { tag: "mac", profile: "mac",
              subtitle: "Screenshots, receipts, memes, blurry shots and near-duplicates in Pictures, Desktop, Downloads and Documents. Your Photos library is never touched.",
              note: "Photos are analysed on this Mac with Apple's Vision framework: feature prints find similar shots, an image classifier spots screenshots and receipts, and a sharpness score picks the best photo of each set." },
            { tag: "linux", profile: "linux",
              subtitle: "Screenshots, receipts, memes, blurry shots and near-duplicates in Pictures, Desktop, Downloads and Documents. Only picture files are picked, never a photo app's catalogue or anything in a hidden folder.",
              note: note }
        ]
    }
    function test_textsOnEachProfile(data) {
        TestSupport.useProfile(data.profile)
        const view = makeView()
        compare(view.header.title, "Smart Photo Cleanup")
        compare(view.header.subtitle, data.subtitle)
        compare(part(view, "emptyNote").text, data.note)
    }

    function test_gridHoldsThePhotoFindingsInOrder() {
        PhotosSupport.setLastScan(stamp)
        TestSupport.setFindings(mixedFindings)
        const view = makeView()
        verify(!view.emptyCard.visible)
        verify(view.grid.visible)
        compare(kinds(view), ["screenshots", "blurry"])
        compare(part(view.cards.itemAt(0), "title").text, "Screenshots")
        compare(part(view.cards.itemAt(0), "count").text, "2 items")
        compare(part(view.cards.itemAt(1), "title").text, "Blurry shots")
        // Each card knows its place, which staggers the entrance.
        compare(view.cards.itemAt(0).index, 0)
        compare(view.cards.itemAt(1).index, 1)
        tryVerify(() => view.cards.itemAt(1).appeared)
    }

    function test_cardsFollowTheFindingsThroughAClean() {
        PhotosSupport.setLastScan(stamp)
        TestSupport.setFindings(mixedFindings)
        const view = makeView()
        tryVerify(() => view.cards.itemAt(1).appeared)

        // One of two screenshots moved: the card stays, its entrance not played again.
        PhotosSupport.removeFromFindings(["Desktop/Screenshot 1.png"])
        compare(kinds(view), ["screenshots", "blurry"])
        verify(view.cards.itemAt(0).appeared)
        compare(part(view.cards.itemAt(0), "count").text, "1 item")

        // The blurry shot moved: its finding goes, and its card with it.
        PhotosSupport.removeFromFindings(["Pictures/shaky.jpg"])
        compare(kinds(view), ["screenshots"])
        verify(view.cards.itemAt(0).appeared)
        compare(view.cards.itemAt(0).index, 0)

        // The last photo finding goes: the empty card comes back.
        PhotosSupport.removeFromFindings(["Desktop/Screenshot 2.png"])
        compare(view.cards.count, 0)
        verify(view.emptyCard.visible)
        compare(part(view, "emptyTitle").text, "No photo clean-ups were found.")
    }

    // The screen's width less 28 points of padding on each side is the
    // column's; it takes as many columns of at least 320 points as fit, each
    // at most 480, and centres them.
    function test_adaptiveColumns_data() {
        return [
            { tag: "one, at most 480", width: 710, columns: 1, cardWidth: 480 },
            { tag: "just two", width: 728, columns: 2, cardWidth: 328 },
            { tag: "two", width: 900, columns: 2, cardWidth: 414 },
            { tag: "three", width: 1200, columns: 3, cardWidth: (1144 - 32) / 3 },
            { tag: "just four", width: 1400, columns: 4, cardWidth: 324 }
        ]
    }
    function test_adaptiveColumns(data) {
        PhotosSupport.setLastScan(stamp)
        TestSupport.setFindings([
            { kind: "photoDuplicates", items: [{ path: "Pictures/a.jpg", size: 1000 }] },
            { kind: "screenshots", items: [{ path: "Desktop/b.png", size: 1000 }] },
            { kind: "receipts", items: [{ path: "Documents/c.jpg", size: 1000 }] },
            { kind: "memes", items: [{ path: "Downloads/d.jpg", size: 1000 }] },
            { kind: "blurry", items: [{ path: "Pictures/e.jpg", size: 1000 }] }
        ])
        const view = makeView(data.width)
        compare(view.cards.count, 5)
        compare(view.grid.columns, data.columns)
        const column = data.width - 56
        for (let i = 0; i < view.cards.count; ++i)
            fuzzyCompare(view.cards.itemAt(i).width, data.cardWidth, 0.01)
        // Columns 16 apart, rows 16 apart, the whole centred in the column.
        const a = view.cards.itemAt(0), b = view.cards.itemAt(1)
        if (data.columns > 1) fuzzyCompare(b.x - a.x, data.cardWidth + 16, 0.01)
        else compare(b.y - a.y, a.height + 16)
        fuzzyCompare(view.grid.x, (column - view.grid.width) / 2, 0.5)
        const used = data.columns * data.cardWidth + 16 * (data.columns - 1)
        fuzzyCompare(view.grid.width, used, 0.01)
    }

    function test_goToSmartScanAsksForHomeThenStartsAScan() {
        const events = []
        const onRequest = () => events.push("request:" + AppModel.requestedScreen)
        const onPhase = () => events.push("phase:" + AppModel.phaseName)
        AppModel.requestedScreenChanged.connect(onRequest)
        AppModel.phaseChanged.connect(onPhase)
        TestSupport.holdScans(true)
        const view = makeView()
        const before = PhotosSupport.engine()
        mouseClick(view.goToScan)
        AppModel.requestedScreenChanged.disconnect(onRequest)
        AppModel.phaseChanged.disconnect(onPhase)
        compare(events, ["request:home", "phase:scanning"])
        verify(PhotosSupport.engine() !== before)
    }

    function test_goToSmartScanWhileAScanRunsOnlySwitches() {
        createTemporaryObject(preferences, testCase).onboarded = true
        const window = createTemporaryObject(contentView, testCase)
        AppModel.requestedScreen = "photos"
        compare(window.screen, "photos")
        const photos = window.shell.detail.current.item
        waitForRendering(photos)

        TestSupport.holdScans(true)  // the scan waits, however fast the machine
        AppModel.startScan()
        compare(AppModel.phaseName, "scanning")
        const running = PhotosSupport.engine()

        mouseClick(photos.goToScan)
        compare(window.screen, "home")
        compare(window.shell.detail.current.screen, "home")
        compare(AppModel.requestedScreen, "")
        compare(AppModel.phaseName, "scanning")
        compare(PhotosSupport.engine(), running)
    }
}
