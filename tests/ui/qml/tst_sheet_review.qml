import QtQuick
import QtTest
import Kelvo
import KelvoTest
import KelvoSheetTest

// The review-before-cleaning sheet on the real AppModel: opens fully ticked,
// ticks of its own (never AppModel's selection), section totals, the footer,
// Escape that moves nothing and Return that moves the ticked files into the
// fixture Trash.
TestCase {
    id: testCase
    name: "ReviewSheet"
    when: windowShown
    visible: true
    width: 1080
    height: 740

    Component {
        id: hostComponent
        SheetHost { width: 1080; height: 740 }
    }

    property var host: null

    function init() {
        TestSupport.reset()
        SheetSupport.resetRecords()
    }
    function cleanup() {
        // Let a clean-up started by the test finish, and put its overlay away.
        if (AppModel.cleaning.shown) {
            tryVerify(() => AppModel.cleaning.finished, 5000)
            AppModel.dismissCleaning()
        }
    }

    function openPlan(sections) {
        host = createTemporaryObject(hostComponent, testCase)
        SheetSupport.openPlan("Smart Scan clean-up", sections)
        tryVerify(() => host.content !== null && host.content.planId !== undefined && host.presented)
        waitForRendering(host.content)
        return host.content
    }
    function part(item, name) { return findChild(item, name) }
    function row(sheet, i) {
        sheet.list.positionViewAtIndex(i, ListView.Contain)
        return sheet.list.itemAtIndex(i)
    }
    function sectionTitles(sheet) {
        const out = []
        const stack = [sheet.list.contentItem]
        while (stack.length > 0) {
            const item = stack.pop()
            for (let i = 0; i < item.children.length; ++i) stack.push(item.children[i])
            if (item.objectName === "sectionTitle" && item.visible) out.push(item.text)
        }
        return out.sort()
    }

    // Two sections; ".cache/shared" stands in both.
    function twoSections() {
        return [
            { id: "caches", title: "App caches", symbol: "internaldrive.fill",
              entries: [{ path: ".cache/a", size: 3000, rating: "safe" }, { path: ".cache/shared", size: 1000 }] },
            { id: "largeFiles", title: "Large files", symbol: "doc.fill",
              entries: [{ path: ".cache/shared", size: 1000 }, { path: "Videos/big.mkv", size: 200000, rating: "keep" }] }
        ]
    }

    function test_opensFullyTickedWithMatchingTotals() {
        const sheet = openPlan(twoSections())
        compare(part(sheet, "heading").text, "Review before cleaning")
        compare(part(sheet, "summary").text, "These 4 items will be moved to the Trash. Nothing is permanently deleted, and you can restore them from History. Uncheck anything you want to keep.")
        compare(part(sheet, "count").text, "4 items \u00B7 205 KB")  // the section totals' sum, the shared path twice
        compare(sectionTitles(sheet), ["App caches \u00B7 4 KB", "Large files \u00B7 201 KB"])
        for (let i = 0; i < sheet.list.count; ++i)
            verify(part(row(sheet, i), "check").ticked, i)
        verify(part(sheet, "moveToTrash").enabled)
        // Own ratings, else Review whatever the finding was rated.
        compare(["Safe", "Review", "Review", "Keep"].join(),
                [0, 1, 2, 3].map(i => part(row(sheet, i), "chip").label.text).join())
    }

    function test_untickingChangesTheFooterOnly() {
        SheetSupport.select([".cache/a"])
        const sheet = openPlan(twoSections())
        mouseClick(part(row(sheet, 3), "check"))  // big.mkv
        verify(!part(row(sheet, 3), "check").ticked)
        compare(part(sheet, "count").text, "3 items \u00B7 5 KB")
        verify(part(sheet, "summary").text.startsWith("These 4 items"))
        compare(sectionTitles(sheet), ["App caches \u00B7 4 KB", "Large files \u00B7 201 KB"])
        // The application-wide selection is not this sheet's.
        compare(SheetSupport.selectionSize(), 1)
        verify(SheetSupport.isSelected(".cache/a"))
    }

    function test_aPathInTwoSectionsTicksInBoth() {
        const sheet = openPlan(twoSections())
        mouseClick(part(row(sheet, 1), "check"))
        verify(!part(row(sheet, 1), "check").ticked)
        verify(!part(row(sheet, 2), "check").ticked)
        compare(part(sheet, "count").text, "2 items \u00B7 203 KB")
        mouseClick(part(row(sheet, 2), "check"))
        verify(part(row(sheet, 1), "check").ticked)
        compare(part(sheet, "count").text, "4 items \u00B7 205 KB")
    }

    function test_nothingTickedCannotBeConfirmed() {
        const sheet = openPlan(twoSections())
        for (const i of [0, 1, 3]) mouseClick(part(row(sheet, i), "check"))
        compare(part(sheet, "count").text, "0 items \u00B7 Zero KB")
        verify(!part(sheet, "moveToTrash").enabled)
        keyClick(Qt.Key_Return)
        verify(AppModel.sheetId.startsWith("p-"))
        verify(!AppModel.cleaning.shown)
    }

    function test_escapeMovesNothing() {
        SheetSupport.write("Cleanup/keep.tmp", "still here")
        SheetSupport.select(["Cleanup/keep.tmp"])
        openPlan([{ id: "caches", title: "App caches", symbol: "internaldrive.fill",
                    entries: [{ path: "Cleanup/keep.tmp", size: 4096 }] }])
        keyClick(Qt.Key_Escape)
        compare(AppModel.sheetId, "")
        verify(!AppModel.cleaning.shown)
        verify(SheetSupport.exists("Cleanup/keep.tmp"))
        verify(SheetSupport.isSelected("Cleanup/keep.tmp"))
    }

    function test_returnMovesTheTickedFilesToTheTrash() {
        SheetSupport.write("Cleanup/one.tmp", "1")
        SheetSupport.write("Cleanup/two.tmp", "22")
        SheetSupport.write("Cleanup/kept.tmp", "333")
        const before = AppModel.history.rowCount()
        const sheet = openPlan([
            { id: "caches", title: "App caches", symbol: "internaldrive.fill",
              entries: [{ path: "Cleanup/one.tmp", size: 4096 }, { path: "Cleanup/two.tmp", size: 4096 },
                        { path: "Cleanup/kept.tmp", size: 4096 }] },
            // An uninstall-style second section is handled the same way.
            { id: "left", title: "Leftovers", symbol: "folder.fill", entries: [{ path: "Cleanup/one.tmp", size: 4096 }] }
        ])
        mouseClick(part(row(sheet, 2), "check"))  // keep kept.tmp
        compare(part(sheet, "count").text, "3 items \u00B7 12 KB")
        keyClick(Qt.Key_Return)
        compare(AppModel.sheetId, "")
        verify(AppModel.cleaning.shown)
        tryVerify(() => AppModel.history.rowCount() === before + 1, 5000)
        verify(!SheetSupport.exists("Cleanup/one.tmp"))
        verify(!SheetSupport.exists("Cleanup/two.tmp"))
        verify(SheetSupport.exists("Cleanup/kept.tmp"))
        const trash = SheetSupport.trashNames()
        verify(trash.indexOf("one.tmp") >= 0, trash)
        verify(trash.indexOf("two.tmp") >= 0, trash)
        verify(trash.indexOf("kept.tmp") < 0, trash)
    }

    function test_previewAndRevealReachThePlanEntry() {
        SheetSupport.writeImage("Pictures/shot.png", 64, 48)
        const sheet = openPlan([{ id: "screenshots", title: "Screenshots", symbol: "camera.viewfinder",
                                  entries: [{ path: "Pictures/shot.png", size: 8192 }] }])
        mouseClick(part(row(sheet, 0), "preview"))
        compare(sheet.preview.kind, "image")
        compare(sheet.preview.imageSize, Qt.size(64, 48))
        verify(part(sheet, "previewImage").visible)
        mouseClick(part(sheet, "previewClose"))
        verify(!sheet.preview.shown)
        mouseClick(part(row(sheet, 0), "reveal"))
        compare(SheetSupport.shownItems, [SheetSupport.fileUrl("Pictures/shot.png")])
    }
}
