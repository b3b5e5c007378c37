import QtQuick
import QtTest
import Kelvo
import KelvoTest
import KelvoSheetTest
import KelvoDiskMapTest
import KelvoAppsTest
import KelvoStartupTest
import "TextShown.js" as TextShown

// Names, paths and questions that look like markup are shown as they stand on
// every screen that shows them: nothing in them is read as rich text (which
// would fetch an <img> address, and draws <h1> and &lt; as something else).
TestCase {
    id: testCase
    name: "PlainText"
    when: windowShown
    visible: true
    width: 1080
    height: 740

    // A file name can hold no "/": tags without their end still read as markup.
    readonly property string marker: "a<b>b<h1>c&lt;d"

    Component { id: askComponent; AskView { width: 1000; height: 740 } }
    Component { id: sheetComponent; SheetHost { width: 1080; height: 740 } }
    Component { id: historyComponent; HistoryView { width: 900; height: 740 } }
    Component { id: diskMapComponent; DiskMapView { width: 1000; height: 700 } }
    Component {
        id: appsComponent
        Item {
            width: 1080
            height: 740
            readonly property alias view: view
            AppsView { id: view; anchors.fill: parent }
        }
    }
    Component { id: startupComponent; StartupView { width: 900; height: 900 } }

    function init() {
        TestSupport.reset()
        SheetSupport.resetRecords()
    }
    function cleanup() {
        AppModel.closeSheet()
        TestSupport.setFindings([])
        SheetSupport.setHistory([])
    }

    function part(item, name) { return findChild(item, name) }
    // The marker is shown somewhere below `root`, and only as text.
    function shownAsText(root, what) {
        const found = TextShown.scan(root, marker)
        verify(found.shown > 0, what + ": the name is not shown")
        compare(found.interpreted, [], what)
    }

    function test_askQuestionAndTheFileNamesOfItsReply() {
        SheetSupport.setFindings([{ kind: "oldDownloads", rating: "review", reason: "Old.",
                                    items: [{ path: "Downloads/" + marker + ".zip", size: 2000000 }] }])
        const view = createTemporaryObject(askComponent, testCase)
        view.ask("<img src=\"http://127.0.0.1:9/p.png\"> " + marker + "?")
        view.ask("What can I delete from my Downloads folder?")
        tryCompare(view.messages, "count", 4)
        verify(view.messages.get(3).text.indexOf(marker + ".zip") >= 0)
        waitForRendering(view)
        shownAsText(view, "Ask")
        // The question's bubble is as wide as its text, not as its markup would draw.
        const question = view.bubbles.itemAt(0).textItem
        compare(question.lineCount, 1)
    }

    function test_findingSheetRowAndPreview() {
        const rel = "Documents/" + marker + ".txt"
        SheetSupport.write(rel, "plain words\n")
        SheetSupport.setFindings([{ kind: "oldFiles", items: [{ path: rel, size: 4096, note: marker }] }])
        const host = createTemporaryObject(sheetComponent, testCase)
        AppModel.openFinding("oldFiles")
        tryVerify(() => host.content !== null && host.presented)
        const sheet = host.content
        waitForRendering(sheet)
        const row = sheet.list.itemAtIndex(0)
        shownAsText(row, "file row")
        mouseClick(part(row, "preview"))
        tryVerify(() => sheet.preview.shown)
        shownAsText(part(sheet, "previewPanel"), "preview")
    }

    function test_reviewSheetSection() {
        const host = createTemporaryObject(sheetComponent, testCase)
        SheetSupport.openPlan("Uninstall " + marker, [{ id: "app", title: marker, symbol: "trash",
                                                       entries: [{ path: "Applications/" + marker, size: 1000 }] }])
        tryVerify(() => host.content !== null && host.presented)
        waitForRendering(host.content)
        shownAsText(host.content, "review sheet")
    }

    function test_historyCardAndItsRows() {
        SheetSupport.setHistory([{ title: "Uninstall " + marker, date: Date.UTC(2026, 11, 18), items: [{ path: marker, size: 10 }] }])
        const view = createTemporaryObject(historyComponent, testCase)
        waitForRendering(view)
        const card = view.cards.itemAt(0)
        mouseClick(part(card, "details"))
        tryCompare(card.rows.repeater, "count", 1)
        shownAsText(card, "History")
    }

    function test_diskMapCrumbOverlayAndStatusLine() {
        SheetSupport.mkdir(marker)
        const view = createTemporaryObject(diskMapComponent, testCase)
        tryVerify(() => !view.vm.loading, 10000)
        DiskMapSupport.setTiles(view.vm, [{ name: marker, size: 6000000, dir: true }])
        view.vm.hover = 0
        waitForRendering(view)
        shownAsText(view, "status line")
        verify(view.vm.zoomInto(0))
        shownAsText(view, "breadcrumb")
    }

    function test_applicationsRowAndDetail() {
        AppsSupport.reset()
        AppsSupport.addApp("home", marker + ".AppImage", "")
        const screen = createTemporaryObject(appsComponent, testCase)
        tryVerify(() => !screen.view.apps.loading && screen.view.listPane.list.count === 1, 5000)
        screen.view.listPane.list.currentIndex = 0
        shownAsText(screen.view.listPane.list.itemAtIndex(0), "Applications row")
        AppsSupport.reset()
    }

    function test_startupRow() {
        StartupSupport.reset()
        // A unit's name cannot hold these characters; its program can.
        StartupSupport.write("agents/user/sync.service",
                             "[Unit]\nDescription=x\n[Service]\nExecStart=/opt/" + marker + " --run\n")
        const view = createTemporaryObject(startupComponent, testCase)
        tryCompare(view.startup, "itemCount", 1, 5000)
        waitForRendering(view)
        shownAsText(view.agents, "Startup row")
        StartupSupport.reset()
    }
}
