import QtQuick
import QtTest
import Kelvo
import KelvoTest
import KelvoSheetTest

// The finding sheet on the real AppModel, driven by clicks and keys: its rows,
// ticks straight in the application-wide selection, the three selection
// buttons, the footer, "Review & Clean…", the empty state, preview and reveal.
TestCase {
    id: testCase
    name: "FindingSheet"
    when: windowShown
    visible: true
    width: 1080
    height: 740

    Component {
        id: hostComponent
        SheetHost { width: 1080; height: 740 }
    }

    TextMetrics { id: figures }
    // Whether "1" is as wide as "0" in `font`: sizes in a column line up.
    function digitsOfOneWidth(font) {
        figures.font = font
        figures.text = "1111111111"
        const ones = figures.advanceWidth
        figures.text = "0000000000"
        return Math.abs(figures.advanceWidth - ones) < 0.5
    }

    function init() {
        TestSupport.reset()
        SheetSupport.resetRecords()
    }

    property var lastHost: null

    // A host showing the sheet of `kind`; returns the sheet.
    function openSheet(kind) {
        lastHost = createTemporaryObject(hostComponent, testCase)
        AppModel.openFinding(kind)
        return currentSheet(kind)
    }
    function currentSheet(kind) {
        tryVerify(() => lastHost.content !== null && lastHost.content.findingId === kind)
        tryVerify(() => lastHost.presented)
        waitForRendering(lastHost.content)
        return lastHost.content
    }
    function row(sheet, i) {
        sheet.list.positionViewAtIndex(i, ListView.Contain)
        return sheet.list.itemAtIndex(i)
    }
    // The row of a file by its path below home (items come largest first).
    function rowOf(sheet, rel) {
        const want = rel.startsWith("/") ? rel : "~/" + rel
        for (let i = 0; i < sheet.list.count; ++i) {
            const r = row(sheet, i)
            if (part(r, "location").text === want) return r
        }
        fail("no row for " + rel)
    }
    function part(item, name) { return findChild(item, name) }

    function twoFindings() {
        SheetSupport.setFindings([
            { kind: "caches", rating: "safe", reason: "Apps rebuild their caches.",
              items: [{ path: ".cache/a", size: 3000 },
                      { path: ".cache/b", size: 2000, rating: "keep", note: "Still in use" },
                      { path: "shared.bin", size: 1000 }] },
            { kind: "largeFiles", rating: "review",
              items: [{ path: "shared.bin", size: 1000 }, { path: "Videos/big.mkv", size: 5200000, rating: "safe" },
                      { path: "Videos/other.mkv", size: 7000 }] }
        ])
    }

    function test_rowsShowTheFindingsFiles() {
        SheetSupport.setFindings([
            { kind: "oldFiles", rating: "review", reason: "Not opened for a year.",
              items: [{ path: "Documents/report.pdf", size: 1500000 },
                      { path: SheetSupport.home(), size: -40, rating: "safe", note: "The home folder" },
                      { path: "/opt/elsewhere/tool.tar", size: 2000 }] }
        ])
        const sheet = openSheet("oldFiles")
        compare(part(sheet, "sheetTitle").text, "Files you haven't opened in a long time")
        compare(part(sheet, "sheetRating").label.text, "Review")
        compare(part(sheet, "sheetReason").text, "Not opened for a year.")
        compare(sheet.list.count, 3)

        // Largest first, as the finding holds them.
        const cases = [
            { name: "report.pdf", location: "~/Documents/report.pdf", chip: "Review", size: "1.5 MB", note: "" },
            { name: "tool.tar", location: "/opt/elsewhere/tool.tar", chip: "Review", size: "2 KB", note: "" },
            { location: "~", chip: "Safe", size: "Zero KB", note: "The home folder" }
        ]
        for (let i = 0; i < cases.length; ++i) {
            const r = row(sheet, i)
            const want = cases[i]
            if (want.name !== undefined) compare(part(r, "name").text, want.name, i)
            compare(part(r, "location").text, want.location, i)
            compare(part(r, "chip").label.text, want.chip, i)
            compare(part(r, "size").text, want.size, i)
            verify(digitsOfOneWidth(part(r, "size").font), part(r, "size").font.family)
            compare(part(r, "note").visible, want.note !== "", i)
            if (want.note !== "") compare(part(r, "note").text, want.note)
            compare(part(r, "preview").tip, "Quick Look")
            compare(part(r, "reveal").tip, "Show in File Manager")
        }
    }

    function test_aLongReasonIsShownWhole() {
        const reason = "Kelvo looked at every file here and found nothing that is still in use. ".repeat(6)
        SheetSupport.setFindings([{ kind: "caches", rating: "safe", reason: reason,
                                    items: [{ path: ".cache/a", size: 3000 }] }])
        const sheet = openSheet("caches")
        const text = part(sheet, "sheetReason")
        verify(text.lineCount > 2, "lines " + text.lineCount)
        verify(!text.truncated)
        // The header makes room for it: the list starts below the last line.
        const bottom = text.mapToItem(sheet, 0, text.height).y
        verify(sheet.list.mapToItem(sheet, 0, 0).y >= bottom, "list at " + sheet.list.mapToItem(sheet, 0, 0).y)
    }

    function test_ticksAreTheApplicationSelection() {
        twoFindings()
        let sheet = openSheet("caches")
        compare(part(sheet, "count").text, "0 selected \u00B7 Zero KB")
        verify(!part(sheet, "reviewClean").enabled)

        mouseClick(part(rowOf(sheet, "shared.bin"), "check"))
        verify(SheetSupport.isSelected("shared.bin"))
        verify(part(rowOf(sheet, "shared.bin"), "check").ticked)
        compare(part(sheet, "count").text, "1 selected \u00B7 1 KB")
        verify(part(sheet, "reviewClean").enabled)

        // The same path in the other finding is the same element of the selection.
        AppModel.openFinding("largeFiles")
        sheet = currentSheet("largeFiles")
        verify(part(rowOf(sheet, "shared.bin"), "check").ticked)
        compare(part(sheet, "count").text, "1 selected \u00B7 1 KB")
        mouseClick(part(rowOf(sheet, "shared.bin"), "check"))
        verify(!SheetSupport.isSelected("shared.bin"))
        compare(SheetSupport.selectionSize(), 0)
        compare(part(sheet, "count").text, "0 selected \u00B7 Zero KB")

        // Closing keeps what was chosen.
        mouseClick(part(rowOf(sheet, "Videos/other.mkv"), "check"))
        mouseClick(part(sheet, "close"))
        compare(AppModel.sheetId, "")
        verify(SheetSupport.isSelected("Videos/other.mkv"))
    }

    function test_selectionButtons_data() {
        return [
            { tag: "Select Safe on a Safe finding takes every item without a rating of its own",
              kind: "caches", before: [], button: "selectSafe", after: [".cache/a", "shared.bin"] },
            { tag: "Select Safe on a Review finding takes only items rated Safe themselves",
              kind: "largeFiles", before: [], button: "selectSafe", after: ["Videos/big.mkv"] },
            { tag: "Select Safe never removes",
              kind: "caches", before: [".cache/b", "Videos/other.mkv"], button: "selectSafe",
              after: [".cache/a", ".cache/b", "shared.bin", "Videos/other.mkv"] },
            { tag: "Select All",
              kind: "largeFiles", before: [".cache/a"], button: "selectAll",
              after: [".cache/a", "shared.bin", "Videos/big.mkv", "Videos/other.mkv"] },
            { tag: "Select None keeps other findings' paths",
              kind: "largeFiles", before: [".cache/a", "Videos/big.mkv"], button: "selectNone", after: [".cache/a"] }
        ]
    }
    function test_selectionButtons(data) {
        twoFindings()
        SheetSupport.select(data.before)
        const sheet = openSheet(data.kind)
        mouseClick(part(sheet, data.button))
        const everything = [".cache/a", ".cache/b", "shared.bin", "Videos/big.mkv", "Videos/other.mkv"]
        for (const p of everything)
            compare(SheetSupport.isSelected(p), data.after.indexOf(p) >= 0, p)
        compare(SheetSupport.selectionSize(), data.after.length)
        // The rows follow the selection.
        const rows = data.kind === "caches" ? [".cache/a", ".cache/b", "shared.bin"]
                                            : ["shared.bin", "Videos/big.mkv", "Videos/other.mkv"]
        for (const p of rows)
            compare(part(rowOf(sheet, p), "check").ticked, data.after.indexOf(p) >= 0, p)
    }

    function test_footerCountsOnlyThisFinding() {
        twoFindings()
        SheetSupport.select([".cache/a", ".cache/b"])
        const sheet = openSheet("largeFiles")
        compare(part(sheet, "count").text, "0 selected \u00B7 Zero KB")
        verify(part(sheet, "reviewClean").enabled)  // the application-wide selection is not empty
        mouseClick(part(sheet, "selectAll"))
        compare(part(sheet, "count").text, "3 selected \u00B7 5.2 MB")
    }

    function test_reviewAndCleanOpensThePlan() {
        twoFindings()
        SheetSupport.select(["Videos/big.mkv"])
        openSheet("largeFiles")
        mouseClick(part(lastHost.content, "reviewClean"))
        verify(AppModel.sheetId.startsWith("p-"))
        compare(AppModel.planTitle, "Smart Scan clean-up")
        tryVerify(() => lastHost.content !== null && lastHost.content.planId !== undefined)
    }

    function test_reviewAndCleanWithAnEmptyPlanStaysOpen() {
        // Only the Trash finding's file is selected: nothing cleanable, no plan.
        SheetSupport.setFindings([
            { kind: "trash", rating: "safe", items: [{ path: ".local/share/Trash/files/old", size: 4000 }] }
        ])
        SheetSupport.select([".local/share/Trash/files/old"])
        const sheet = openSheet("trash")
        verify(part(sheet, "reviewClean").enabled)
        mouseClick(part(sheet, "reviewClean"))
        compare(AppModel.sheetId, "f-trash")
        verify(lastHost.content === sheet)
    }

    function test_aFindingThatGoesLeavesTheEmptyState() {
        twoFindings()
        const sheet = openSheet("caches")
        verify(!part(sheet, "empty").visible)
        SheetSupport.setFindings([])
        verify(part(sheet, "empty").visible)
        compare(part(sheet, "emptyText").text, "Nothing left here.")
        mouseClick(part(sheet, "emptyClose"))
        compare(AppModel.sheetId, "")
    }

    // A file it cannot show gets its facts, under a placeholder centred in the panel.
    function test_theFactsPlaceholderIsCentred() {
        SheetSupport.setFindings([{ kind: "oldFiles", items: [{ path: "Documents/gone.bin", size: 4096 }] }])
        const sheet = openSheet("oldFiles")
        mouseClick(part(row(sheet, 0), "preview"))
        compare(sheet.preview.kind, "facts")
        const card = part(sheet, "previewCard")
        const icon = part(card, "previewPlaceholder")
        waitForRendering(card)
        const centre = icon.mapToItem(card, icon.width / 2, 0).x
        verify(Math.abs(centre - card.width / 2) < 2, "the placeholder's centre is at " + centre + " of " + card.width)
        keyClick(Qt.Key_Escape)
    }

    function test_previewShowsTextAndEscapeClosesOnlyIt() {
        SheetSupport.write("Documents/notes.txt", "Shopping list\nmilk\n")
        SheetSupport.setFindings([{ kind: "oldFiles", items: [{ path: "Documents/notes.txt", size: 4096 }] }])
        const sheet = openSheet("oldFiles")
        const panel = part(sheet, "previewPanel")
        verify(!panel.visible)
        mouseClick(part(row(sheet, 0), "preview"))
        verify(panel.visible)
        compare(sheet.preview.kind, "text")
        compare(part(panel, "previewName").text, "notes.txt")
        verify(part(panel, "previewText").text.startsWith("Shopping list\nmilk"))

        keyClick(Qt.Key_Escape)
        verify(!sheet.preview.shown)
        verify(!panel.visible)
        compare(AppModel.sheetId, "f-oldFiles")  // the sheet stays

        keyClick(Qt.Key_Escape)  // now the sheet itself
        compare(AppModel.sheetId, "")
    }

    function test_revealAsksTheFileManagerThenFallsBackToTheFolder() {
        SheetSupport.setFindings([{ kind: "oldFiles", items: [{ path: "Documents/report 1.pdf", size: 4096 }] }])
        SheetSupport.mkdir("Documents")
        const sheet = openSheet("oldFiles")
        mouseClick(part(row(sheet, 0), "reveal"))
        compare(SheetSupport.shownItems, [SheetSupport.fileUrl("Documents/report 1.pdf")])
        verify(SheetSupport.shownItems[0].indexOf("report%201.pdf") > 0)
        compare(SheetSupport.openedFolders, [])

        SheetSupport.fileManagerAnswers = false
        mouseClick(part(row(sheet, 0), "reveal"))
        compare(SheetSupport.openedFolders, [SheetSupport.fileUrl("Documents")])
    }
}
