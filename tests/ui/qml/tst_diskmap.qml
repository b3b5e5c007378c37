import QtQuick
import QtTest
import Kelvo
import KelvoTest
import KelvoSheetTest
import KelvoDiskMapTest

// The Disk Map screen on the fixture home: the navigation row and "Open
// Folder", the canvas's drawing rules (labels, tiles too thin to draw),
// hover and the status line, clicks and right-clicks, and magnify steps from
// the wheel and from the touchpad's pinch.
TestCase {
    id: testCase
    name: "DiskMap"
    when: windowShown
    visible: true
    width: 1000
    height: 700

    Component {
        id: viewComponent
        DiskMapView { width: 1000; height: 700 }
    }
    Component {
        id: canvasComponent
        TreemapCanvas { model: DiskMapModel {} }
    }

    function init() {
        TestSupport.reset()
        SheetSupport.resetRecords()
    }
    function cleanup() {
        const chooser = findChild(testCase.Window.window.contentItem, "folderChooser")
        if (chooser) chooser.close()
        SheetSupport.remove("shown")
    }

    // A screen whose first measurement of home is over.
    function makeView() {
        const view = createTemporaryObject(viewComponent, testCase)
        tryVerify(() => !view.vm.loading, 10000)
        waitForRendering(view)
        return view
    }
    // A canvas of its own size over tiles given by their sizes.
    function makeCanvas(w, h, tiles) {
        const canvas = createTemporaryObject(canvasComponent, testCase, { width: w, height: h })
        DiskMapSupport.setTiles(canvas.model, tiles)
        return canvas
    }
    function centre(canvas, i) {
        const r = canvas.tileRect(i)
        return Qt.point(r.x + r.width / 2, r.y + r.height / 2)
    }
    function crumbTitles(view) {
        const out = []
        const crumbs = view.navigation.crumbs
        for (let i = 0; i < crumbs.count; ++i) out.push(crumbs.itemAt(i).title)
        return out
    }
    function pick(view, itemName) {
        const button = view.navigation.folderMenu
        mouseClick(button)
        tryVerify(() => button.menu.opened)
        const item = findChild(button.menu.contentItem, itemName)
        verify(item, itemName)
        item.triggered()
        button.menu.close()
    }
    // The folder chooser of "Choose…", once it shows.
    function choose(view) {
        pick(view, "menuChoose")
        tryVerify(() => view.navigation.folderMenu.chooser !== null && view.navigation.folderMenu.chooser.visible)
        return view.navigation.folderMenu.chooser
    }
    // The chooser's entry for the folder `name`, once its list shows it.
    function chooserEntry(name) {
        const list = findChild(testCase.Window.window.contentItem, "folderDialogListView")
        verify(list, "the chooser's list")
        let entry = null
        tryVerify(() => {
            for (let i = 0; i < list.count && !entry; ++i) {
                const item = list.itemAtIndex(i)
                if (item && String(item.file).endsWith("/" + name)) entry = item
            }
            return entry !== null
        }, 5000, "no entry " + name)
        waitForRendering(list)
        return entry
    }
    // A screen showing two folders and a file (and a bucket when asked).
    function mapOf(view, withBucket) {
        tryVerify(() => !view.vm.loading, 10000)
        const tiles = [
            { name: "Projects", size: 6000000, dir: true },
            { name: "Media", size: 3000000, dir: true },
            { name: "big.iso", size: 2000000 }
        ]
        if (withBucket) tiles.push({ name: "3 smaller items", size: 1000000, other: true })
        DiskMapSupport.setTiles(view.vm, tiles)
        waitForRendering(view)
        return view.map.canvas
    }

    function test_atHomeBackIsDisabledAndTheStatusLineSumsUp() {
        SheetSupport.write("diskmap-fixture/notes.txt", "some words")
        const view = createTemporaryObject(viewComponent, testCase)
        // Measuring: no tiles, the overlay names the folder, the status line is blank.
        verify(view.vm.loading)
        compare(view.status.text, " ")
        verify(view.map.overlay.visible)
        compare(findChild(view.map.overlay, "measuringText").text, "Measuring user\u2026")
        tryVerify(() => !view.vm.loading, 10000)
        verify(view.vm.count > 0)
        verify(!view.navigation.backButton.enabled)
        compare(crumbTitles(view), ["~"])
        verify(view.status.text.startsWith("~ \u2014 "), view.status.text)
        verify(view.status.text.endsWith(" in " + view.vm.count + " items"), view.status.text)
        tryVerify(() => !view.map.overlay.visible)
    }

    function test_clickZoomsIntoAFolderAndBackComesUp() {
        const view = makeView()
        const canvas = mapOf(view, false)
        const p = centre(canvas, 1)
        mouseClick(canvas, p.x, p.y)
        compare(view.vm.depth, 2)
        compare(DiskMapSupport.current(view.vm), DiskMapSupport.home() + "/Media")
        compare(crumbTitles(view), ["~", "Media"])
        verify(view.navigation.backButton.enabled)
        // The new map grows in from 0.92.
        verify(canvas.parent.scale < 1)
        tryVerify(() => canvas.parent.scale === 1 && canvas.parent.opacity === 1, 3000)
        tryVerify(() => !view.vm.loading, 10000)
        mouseClick(view.navigation.backButton)
        compare(view.vm.depth, 1)
        compare(crumbTitles(view), ["~"])
    }

    function test_clicksOnAFileOrBetweenNothingDoNothing() {
        const view = makeView()
        const canvas = mapOf(view, false)
        const p = centre(canvas, 2)
        mouseClick(canvas, p.x, p.y)
        compare(view.vm.depth, 1)
        verify(!view.vm.loading)
        compare(view.vm.count, 3)
    }

    function test_openFolderPlaces() {
        const view = makeView()
        pick(view, "menuApplications")
        compare(crumbTitles(view), ["/usr"])
        compare(view.vm.depth, 1)
        pick(view, "menuLibrary")
        compare(crumbTitles(view), ["~/.local/share"])
        pick(view, "menuHome")
        compare(crumbTitles(view), ["~"])
        tryVerify(() => !view.vm.loading, 10000)
    }

    function test_chooserCancelledChangesNothingConfirmedOpens() {
        const view = makeView()
        const before = view.vm.count
        let chooser = choose(view)
        chooser.reject()
        tryCompare(view.navigation.folderMenu, "chooser", null)
        compare(view.vm.depth, 1)
        compare(crumbTitles(view), ["~"])
        compare(view.vm.count, before)
        verify(!view.vm.loading)

        SheetSupport.mkdir("chosen/inner")
        chooser = choose(view)
        mouseClick(chooserEntry("chosen"))
        chooser.accept()
        compare(DiskMapSupport.current(view.vm), SheetSupport.path("chosen"))
        compare(crumbTitles(view), ["~/chosen"])
        tryVerify(() => !view.vm.loading, 10000)
    }

    // The chooser opens at the folder shown; "Open" takes the folder it is
    // in, not the sub-folder it selects by itself, unless the user picked one.
    function test_chooserOpensAtTheFolderShownAndTakesWhatTheUserChose() {
        SheetSupport.mkdir("shown/first/deeper")
        SheetSupport.mkdir("shown/second")
        const url = rel => "file://" + SheetSupport.path(rel)
        const view = makeView()
        verify(view.vm.openFolderUrl(url("shown")))
        tryVerify(() => !view.vm.loading, 10000)

        let chooser = choose(view)
        compare(String(chooser.currentFolder), url("shown"))
        chooser.accept()
        compare(DiskMapSupport.current(view.vm), SheetSupport.path("shown"))
        tryVerify(() => !view.vm.loading, 10000)

        chooser = choose(view)
        mouseClick(chooserEntry("second"))
        chooser.accept()
        compare(DiskMapSupport.current(view.vm), SheetSupport.path("shown/second"))
        tryVerify(() => !view.vm.loading, 10000)

        // Gone into a folder (the chooser selects its first sub-folder), then "Open".
        verify(view.vm.openFolderUrl(url("shown")))
        tryVerify(() => !view.vm.loading, 10000)
        chooser = choose(view)
        mouseDoubleClickSequence(chooserEntry("first"))
        tryCompare(chooser, "currentFolder", url("shown/first"))
        chooser.accept()
        compare(DiskMapSupport.current(view.vm), SheetSupport.path("shown/first"))
        tryVerify(() => !view.vm.loading, 10000)
    }

    function test_labelsOnlyWhereTheyFit_data() {
        // A first column `first` points wide in a canvas 200 wide: its tile is
        // 3 points smaller each way once inset.
        return [
            { tag: "78 wide", h: 100, first: 81, labelled: false },
            { tag: "79 wide, 97 high", h: 100, first: 82, labelled: true },
            { tag: "79 wide, 37 high", h: 40, first: 82, labelled: true },
            { tag: "79 wide, 36 high", h: 39, first: 82, labelled: false }
        ]
    }
    function test_labelsOnlyWhereTheyFit(data) {
        const canvas = makeCanvas(200, data.h, [
            { name: "first", size: data.first * data.h, dir: true },
            { name: "rest", size: (200 - data.first) * data.h }
        ])
        const r = canvas.tileRect(0)
        fuzzyCompare(r.width, data.first - 3, 1e-9)
        fuzzyCompare(r.height, data.h - 3, 1e-9)
        verify(canvas.tileDrawn(0))
        compare(canvas.tileLabelled(0), data.labelled)
    }

    function test_aTileTooThinToDrawIsStillHovered() {
        // 195 and 5 points wide: the second is 2 points once inset.
        const canvas = makeCanvas(200, 100, [{ name: "wide", size: 19500 }, { name: "thin", size: 500 }])
        fuzzyCompare(canvas.tileRect(1).width, 2, 1e-9)
        verify(!canvas.tileDrawn(1))
        verify(canvas.tileDrawn(0))
        mouseMove(canvas, 197, 50)
        compare(canvas.model.hover, 1)
        // The gap between two tiles belongs to a tile too.
        mouseMove(canvas, 195, 50)
        compare(canvas.model.hover, 1)
        mouseMove(canvas, 194, 50)
        compare(canvas.model.hover, 0)
    }

    function test_tileColours() {
        const canvas = makeCanvas(300, 200, [
            { name: "a", size: 50, dir: true },
            { name: "b", size: 30, dir: true },
            { name: "c", size: 15 },
            { name: "9 smaller items", size: 5, other: true }
        ])
        // Folder hues by position: ((i * 37) mod 100) / 100 * 0.8 + 0.02.
        fuzzyCompare(canvas.tileFill(0).hsvHue, 0.02, 0.005)
        fuzzyCompare(canvas.tileFill(1).hsvHue, 0.316, 0.005)
        fuzzyCompare(canvas.tileFill(0).hsvValue, 0.82, 0.005)
        fuzzyCompare(canvas.tileFill(2).hsvSaturation, 0.12, 0.01)
        fuzzyCompare(canvas.tileFill(3).a, 0.5, 0.01)
        canvas.model.hover = 0
        fuzzyCompare(canvas.tileFill(0).hsvValue, 0.95, 0.005)
        canvas.model.hover = 3
        fuzzyCompare(canvas.tileFill(3).a, 0.7, 0.01)
    }

    function test_hoverFollowsThePointerAndClearsWhenItLeaves() {
        const view = makeView()
        const canvas = mapOf(view, false)
        const p = centre(canvas, 0)
        mouseMove(canvas, p.x, p.y)
        compare(view.vm.hover, 0)
        compare(view.status.text, "Projects \u2014 6 MB \u00B7 click to open")
        const f = centre(canvas, 2)
        mouseMove(canvas, f.x, f.y)
        compare(view.status.text, "big.iso \u2014 2 MB")
        mouseMove(view, 5, 5)
        compare(view.vm.hover, -1)
        compare(view.status.text, "~ \u2014 11 MB in 3 items")
    }

    function test_theBucketNamesItselfIgnoresClicksAndRevealsTheFolder() {
        const view = makeView()
        const canvas = mapOf(view, true)
        const p = centre(canvas, 3)
        mouseMove(canvas, p.x, p.y)
        compare(view.status.text, "3 smaller items \u2014 1 MB")
        mouseClick(canvas, p.x, p.y)
        compare(view.vm.depth, 1)
        verify(!view.vm.loading)
        mouseClick(canvas, p.x, p.y, Qt.RightButton)
        compare(SheetSupport.shownItems, [SheetSupport.fileUrl(SheetSupport.home())])
        const f = centre(canvas, 2)
        mouseClick(canvas, f.x, f.y, Qt.RightButton)
        compare(SheetSupport.shownItems[1], SheetSupport.fileUrl("big.iso"))
        compare(view.vm.depth, 1)
    }

    function test_magnifyStepsFromTheWheelAddUp() {
        const view = makeView()
        const canvas = mapOf(view, false)
        const p = centre(canvas, 1)
        mouseMove(canvas, p.x, p.y)
        // Two notches with Ctrl: one step of 0.2.
        mouseWheel(canvas, p.x, p.y, 0, 240, Qt.NoButton, Qt.ControlModifier)
        fuzzyCompare(view.magnify, 0.2, 1e-9)
        compare(view.vm.depth, 1)
        mouseWheel(canvas, p.x, p.y, 0, 240, Qt.NoButton, Qt.ControlModifier)
        compare(view.vm.depth, 2)
        compare(DiskMapSupport.current(view.vm), DiskMapSupport.home() + "/Media")
        compare(view.magnify, 0)
        mouseWheel(canvas, p.x, p.y, 0, 240, Qt.NoButton, Qt.ControlModifier)
        fuzzyCompare(view.magnify, 0.2, 1e-9)
        compare(view.vm.depth, 2)
        // Without Ctrl the wheel does not magnify.
        mouseWheel(canvas, p.x, p.y, 0, 240)
        fuzzyCompare(view.magnify, 0.2, 1e-9)
        tryVerify(() => !view.vm.loading, 10000)
    }

    function test_pinchZoomsInOnTheHoveredFolderAndOut() {
        const view = makeView()
        const canvas = mapOf(view, false)
        const p = centre(canvas, 0)
        // At the root a pinch out only empties the accumulator.
        verify(DiskMapSupport.pinch(canvas, p.x, p.y, -0.4))
        compare(view.magnify, 0)
        compare(view.vm.depth, 1)
        verify(!view.vm.loading)

        // Spreading over a file, or with no hover, changes nothing but the accumulator.
        const f = centre(canvas, 2)
        mouseMove(canvas, f.x, f.y)
        DiskMapSupport.pinch(canvas, f.x, f.y, 0.5)
        compare(view.magnify, 0)
        compare(view.vm.depth, 1)

        mouseMove(canvas, p.x, p.y)
        DiskMapSupport.pinch(canvas, p.x, p.y, 0.25)
        compare(view.vm.depth, 1)
        DiskMapSupport.pinch(canvas, p.x, p.y, 0.25)
        compare(view.vm.depth, 2)
        compare(crumbTitles(view), ["~", "Projects"])
        DiskMapSupport.pinch(canvas, p.x, p.y, -0.2)
        DiskMapSupport.pinch(canvas, p.x, p.y, -0.2)
        compare(view.vm.depth, 1)
        compare(view.magnify, 0)
        tryVerify(() => !view.vm.loading, 10000)
    }

    function test_breadcrumbGoesBackToItsFolder() {
        const view = makeView()
        let canvas = mapOf(view, false)
        let p = centre(canvas, 0)
        mouseClick(canvas, p.x, p.y)
        canvas = mapOf(view, false)
        p = centre(canvas, 1)
        mouseClick(canvas, p.x, p.y)
        compare(crumbTitles(view), ["~", "Projects", "Media"])
        const link = view.navigation.crumbs.itemAt(1).children[1]
        // The row places a new crumb when the window is next drawn.
        waitForRendering(view)
        mouseClick(link)
        compare(crumbTitles(view), ["~", "Projects"])
        verify(view.vm.loading)
        tryVerify(() => !view.vm.loading, 10000)
        mouseClick(view.navigation.crumbs.itemAt(0).children[1])
        compare(crumbTitles(view), ["~"])
        tryVerify(() => !view.vm.loading, 10000)
    }

    // Deep in a tree the middle crumbs fold into "…": the first and the last
    // stay whole inside the row, and both still go to their folders.
    function test_aDeepBreadcrumbKeepsItsFirstAndLastCrumbs_data() {
        return [
            { tag: "two levels, room for all", depth: 2, folds: false },
            { tag: "twelve levels", depth: 12, folds: true },
            { tag: "a last name wider than the row", depth: 3, folds: true, longLast: true }
        ]
    }
    function test_aDeepBreadcrumbKeepsItsFirstAndLastCrumbs(data) {
        const names = []
        for (let i = 1; i <= data.depth; ++i) names.push("a-rather-long-folder-name-at-level-" + i)
        if (data.longLast) names[data.depth - 1] = "n".repeat(250)
        // One file at the bottom: every level above holds one folder tile.
        const root = "deep-" + data.depth
        SheetSupport.write(root + "/" + names.join("/") + "/file.bin", "x".repeat(20000))
        const view = makeView()
        verify(view.vm.openFolderUrl("file://" + SheetSupport.path(root)))
        for (let i = 0; i < data.depth; ++i) {
            tryVerify(() => !view.vm.loading && view.vm.count === 1, 10000, "level " + i + " count " + view.vm.count + " " + DiskMapSupport.current(view.vm))
            verify(view.vm.zoomInto(0))
        }
        tryVerify(() => !view.vm.loading, 10000)
        waitForRendering(view)
        const crumbs = view.navigation.crumbs
        compare(crumbs.count, data.depth + 1)
        const trail = crumbs.parent.parent
        const inside = item => {
            const r = item.mapToItem(trail, 0, 0)
            return item.visible && r.x >= 0 && r.x + item.width <= trail.width + 0.5
        }
        const first = crumbs.itemAt(0).children[1]
        const last = crumbs.itemAt(data.depth).children[1]
        compare(last.text, names[data.depth - 1])
        verify(inside(first), "the first crumb is in the row")
        verify(inside(last), "the last crumb is in the row")
        // Whole, unless it alone is wider than the row: then shortened in the middle.
        compare(last.width < last.implicitWidth, data.longLast === true)
        compare(findChild(crumbs.itemAt(0), "folded").visible, data.folds)
        if (data.folds) verify(!crumbs.itemAt(1).visible)
        mouseClick(last)
        compare(view.vm.depth, data.depth + 1)
        mouseClick(first)
        compare(view.vm.depth, 1)
        compare(crumbTitles(view), ["~/" + root])
        tryVerify(() => !view.vm.loading, 10000)
        SheetSupport.remove(root)
    }
}
