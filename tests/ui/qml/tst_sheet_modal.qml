import QtQuick
import QtTest
import Kelvo
import KelvoTest
import KelvoSheetTest

// What a sheet gives up to no one: a press on the dimmed window beside it
// never closes it (the review sheet's unticks survive), and while a preview
// shows, Return and Escape belong to the preview, not to the sheet below.
TestCase {
    id: testCase
    name: "SheetModal"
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
        host = createTemporaryObject(hostComponent, testCase)
    }
    function cleanup() {
        if (AppModel.cleaning.shown) {
            tryVerify(() => AppModel.cleaning.finished, 5000)
            AppModel.dismissCleaning()
        }
    }
    function part(item, name) { return findChild(item, name) }
    function row(sheet, i) {
        sheet.list.positionViewAtIndex(i, ListView.Contain)
        return sheet.list.itemAtIndex(i)
    }
    function shown() {
        tryVerify(() => host.content !== null && host.presented)
        waitForRendering(host.content)
        return host.content
    }
    function openReview() {
        SheetSupport.write("Cleanup/a.txt", "a")
        SheetSupport.write("Cleanup/b.txt", "b")
        SheetSupport.openPlan("Smart Scan clean-up", [
            { id: "caches", title: "App caches", symbol: "internaldrive.fill",
              entries: [{ path: "Cleanup/a.txt", size: 4096 }, { path: "Cleanup/b.txt", size: 4096 }] }])
        return shown()
    }
    function openFinding() {
        SheetSupport.write("Cleanup/a.txt", "a")
        SheetSupport.setFindings([{ kind: "caches", rating: "safe", reason: "Apps rebuild their caches.",
                                    items: [{ path: "Cleanup/a.txt", size: 4096 }] }])
        AppModel.openFinding("caches")
        return shown()
    }

    function test_aPressBesideASheetLeavesItOpen_data() {
        return [{ tag: "review sheet", review: true }, { tag: "finding sheet", review: false }]
    }
    function test_aPressBesideASheetLeavesItOpen(data) {
        const sheet = data.review ? openReview() : openFinding()
        const id = AppModel.sheetId
        if (data.review) mouseClick(part(row(sheet, 1), "check"))
        // The dimmed window, well clear of the sheet in each corner.
        for (const at of [[8, 8], [testCase.width - 8, testCase.height - 8]]) {
            mousePress(host, at[0], at[1])
            mouseRelease(host, at[0], at[1])
        }
        wait(50)
        compare(AppModel.sheetId, id)
        verify(host.presented)
        compare(host.content, sheet)
        if (data.review) {
            verify(!part(row(sheet, 1), "check").ticked)  // the untick is still there
            compare(part(sheet, "count").text, "1 items \u00B7 4 KB")
        }
        keyClick(Qt.Key_Escape)  // Escape still closes
        compare(AppModel.sheetId, "")
    }

    function test_whileAPreviewShowsItsKeysAreItsOwn_data() {
        return [{ tag: "review sheet", review: true }, { tag: "finding sheet", review: false }]
    }
    function test_whileAPreviewShowsItsKeysAreItsOwn(data) {
        const sheet = data.review ? openReview() : openFinding()
        const id = AppModel.sheetId
        mouseClick(part(row(sheet, 0), "preview"))
        tryVerify(() => sheet.preview.shown)

        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Enter)
        verify(sheet.preview.shown)
        compare(AppModel.sheetId, id)
        verify(!AppModel.cleaning.shown)
        verify(SheetSupport.exists("Cleanup/a.txt"))

        keyClick(Qt.Key_Escape)  // closes the preview only
        verify(!sheet.preview.shown)
        compare(AppModel.sheetId, id)
        verify(host.presented)

        mouseClick(part(row(sheet, 0), "preview"))
        tryVerify(() => sheet.preview.shown)
        keyClick(Qt.Key_Space)
        verify(!sheet.preview.shown)
        compare(AppModel.sheetId, id)

        if (data.review) {
            // With the preview gone, Return is the sheet's default action again.
            keyClick(Qt.Key_Return)
            compare(AppModel.sheetId, "")
            verify(AppModel.cleaning.shown)
        } else {
            keyClick(Qt.Key_Escape)
            compare(AppModel.sheetId, "")
        }
    }
}
