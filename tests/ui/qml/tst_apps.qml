import QtQuick
import QtTest
import Kelvo
import KelvoTest
import KelvoSheetTest
import KelvoAppsTest

// The Applications screen on the real AppModel and fixture AppImages: the
// search, "…" until a size arrives and the leftover search that then starts
// over, the uninstall plan with and without leftovers in the review sheet,
// a real uninstall into the fixture Trash that History puts back, one whose
// application is protected and which moves nothing, and the leftovers card at
// the narrowest window.
TestCase {
    id: testCase
    name: "Apps"
    when: windowShown
    visible: true
    width: 1080
    height: 740

    Component {
        id: screenComponent
        Item {
            width: 1080
            height: 740
            readonly property alias view: view
            readonly property alias host: host
            AppsView { id: view; anchors.fill: parent }
            SheetHost { id: host; anchors.fill: parent }
        }
    }

    function init() {
        TestSupport.reset()
        AppsSupport.reset()
        SheetSupport.setHistory([])
    }
    function cleanup() {
        AppsSupport.holdSizes(false)
        if (AppModel.cleaning.shown) {
            tryVerify(() => AppModel.cleaning.finished, 5000)
            AppModel.dismissCleaning()
        }
        AppModel.closeSheet()
    }

    function part(item, name) { return findChild(item, name) }
    function open() {
        const screen = createTemporaryObject(screenComponent, testCase)
        tryVerify(() => !screen.view.apps.loading, 5000)
        return screen
    }
    function rowAt(screen, i) {
        const list = screen.view.listPane.list
        list.positionViewAtIndex(i, ListView.Contain)
        return list.itemAtIndex(i)
    }
    function shownNames(screen) {
        const out = []
        for (let i = 0; i < screen.view.listPane.list.count; ++i) out.push(part(rowAt(screen, i), "name").text)
        return out
    }

    function test_searchOfOneSpaceMatchesNamesWithASpace() {
        AppsSupport.addApp("home", "Text Edit.AppImage", "org.example.TextEdit")
        AppsSupport.addApp("opt", "textmate.AppImage", "org.example.TextMate")
        AppsSupport.addApp("home", "Zed.AppImage", "dev.zed.Zed")
        const screen = open()
        compare(shownNames(screen), ["Text Edit", "textmate", "Zed"])
        const search = screen.view.listPane.search
        mouseClick(search)
        keyClick(Qt.Key_Space)
        compare(search.text, " ")
        compare(shownNames(screen), ["Text Edit"])
        keyClick(Qt.Key_Backspace)
        keyClick(Qt.Key_T)
        keyClick(Qt.Key_E)
        compare(shownNames(screen), ["Text Edit", "textmate"])
    }

    function test_sizeFillsInAndTheLeftoverSearchStartsOver() {
        AppsSupport.addApp("home", "Sizer.AppImage", "org.example.Sizer")
        SheetSupport.write(".config/org.example.Sizer/settings.ini", "font=12")
        AppsSupport.holdSizes(true)
        const screen = open()
        const row = rowAt(screen, 0)
        compare(part(row, "size").text, "\u2026")
        compare(part(row, "identifier").text, "org.example.Sizer")
        mouseClick(row)
        const pane = screen.view.detailPane
        compare(part(pane, "appName").text, "Sizer")
        compare(part(pane, "appPath").text, "~/Applications/Sizer.AppImage")
        tryVerify(() => AppsSupport.refresh() || AppsSupport.leftoverSearches === 1)
        tryVerify(() => part(pane, "leftoversTitle").text === "Leftovers found by desktop-file ID (org.example.Sizer)")
        tryVerify(() => !screen.view.apps.loadingLeft)
        verify(pane.summary.text.startsWith("App Zero KB + leftovers "))

        AppsSupport.holdSizes(false)
        tryVerify(() => part(rowAt(screen, 0), "size").text !== "\u2026")
        const size = part(rowAt(screen, 0), "size").text
        verify(size.endsWith("KB"), size)
        // The size changed the selected value: its leftovers were searched again.
        tryVerify(() => AppsSupport.refresh() || AppsSupport.leftoverSearches === 2)
        tryVerify(() => !screen.view.apps.loadingLeft)
        compare(pane.leftoversCard.rows.count, 1)
        verify(pane.summary.text.startsWith("App " + size + " + leftovers "))
        verify(!part(pane, "appleWarning").visible)
        verify(pane.uninstallButton.enabled)
    }

    function test_plansWithAndWithoutLeftoversReachTheReviewSheet() {
        AppsSupport.addApp("home", "Broken.AppImage", "")
        AppsSupport.addApp("opt", "Editor.AppImage", "org.example.Editor")
        SheetSupport.write(".cache/editor/blob", "cached")
        const screen = open()
        compare(shownNames(screen), ["Broken", "Editor"])

        mouseClick(rowAt(screen, 0))
        const pane = screen.view.detailPane
        tryVerify(() => part(pane, "noLeftovers").visible)
        compare(part(rowAt(screen, 0), "identifier").text, "")
        mouseClick(pane.uninstallButton)
        tryVerify(() => screen.host.presented)
        compare(AppModel.planTitle, "Uninstall Broken")
        compare(AppModel.planSections.map(s => s.id), ["app"])
        compare(AppModel.planSections[0].entries[0].note, "The application")
        keyClick(Qt.Key_Escape)
        tryVerify(() => AppModel.sheetId === "")

        mouseClick(rowAt(screen, 1))
        tryVerify(() => !screen.view.apps.loadingLeft && screen.view.apps.leftovers.length === 1)
        mouseClick(pane.uninstallButton)
        tryVerify(() => screen.host.presented)
        compare(AppModel.planSections.map(s => s.id), ["app", "left"])
        compare(AppModel.planSections[1].entries[0].note, "Caches")
        compare(part(screen.host.content, "summary").text.substring(0, 9), "These 2 i")
    }

    function test_uninstallMovesToTheTrashAndHistoryRestores() {
        AppsSupport.addApp("home", "Writer.AppImage", "org.example.Writer")
        SheetSupport.write(".config/org.example.Writer/settings.ini", "font=12")
        SheetSupport.write(".local/share/Writer/notes.txt", "notes")
        const screen = open()
        mouseClick(rowAt(screen, 0))
        tryVerify(() => !screen.view.apps.loadingLeft && screen.view.apps.leftovers.length === 2)
        mouseClick(screen.view.detailPane.uninstallButton)
        tryVerify(() => screen.host.presented && screen.host.content !== null)
        waitForRendering(screen.host.content)
        keyClick(Qt.Key_Return)
        tryVerify(() => AppModel.history.rowCount() === 1, 5000)
        compare(SheetSupport.trashNames(), ["Writer", "Writer.AppImage", "org.example.Writer"])
        verify(!SheetSupport.exists("Applications/Writer.AppImage"))
        verify(!SheetSupport.exists(".config/org.example.Writer"))

        const message = AppModel.restore(0)
        compare(message, "Restored 3 items.")
        verify(SheetSupport.exists("Applications/Writer.AppImage"))
        compare(SheetSupport.read(".config/org.example.Writer/settings.ini"), "font=12")
        compare(SheetSupport.read(".local/share/Writer/notes.txt"), "notes")
        compare(SheetSupport.trashNames(), [])
    }

    Component {
        id: summaryComponent
        CleaningSummary { width: 600 }
    }

    // The fixture's "/opt" lies outside every allowed area: the application
    // cannot be moved, so its leftovers stay too and History claims nothing.
    function test_aProtectedApplicationMovesNothing() {
        AppsSupport.addApp("opt", "Guarded.AppImage", "org.example.Guarded")
        SheetSupport.write(".config/org.example.Guarded/settings.ini", "font=12")
        const screen = open()
        mouseClick(rowAt(screen, 0))
        tryVerify(() => !screen.view.apps.loadingLeft && screen.view.apps.leftovers.length === 1)
        mouseClick(screen.view.detailPane.uninstallButton)
        tryVerify(() => screen.host.presented && screen.host.content !== null)
        waitForRendering(screen.host.content)
        keyClick(Qt.Key_Return)
        tryVerify(() => AppModel.cleaning.finished, 5000)
        compare(AppModel.cleaning.moved, 0)
        compare(AppModel.cleaning.failed, 2)
        compare(AppModel.history.rowCount(), 0)
        compare(SheetSupport.trashNames(), [])
        compare(SheetSupport.read(".config/org.example.Guarded/settings.ini"), "font=12")
        SheetSupport.remove(".config/org.example.Guarded/settings.ini")
        SheetSupport.remove(".config/org.example.Guarded")

        const summary = createTemporaryObject(summaryComponent, testCase, { cleaning: AppModel.cleaning })
        const notice = findChild(summary, "notice")
        verify(notice.visible)
        compare(notice.text, "The application couldn't be moved: Kelvo protects the place it lies in. "
                + "Its leftovers were left in place too.")
        compare(findChild(summary, "outcome").text, "0 items moved to the Trash, 2 couldn't be moved.")
        const plain = createTemporaryObject(summaryComponent, testCase, { cleaning: { freed: 1, moved: 1, failed: 0 } })
        verify(!findChild(plain, "notice").visible)
    }

    // The main window is at least 980 wide and the sidebar at most 260: the
    // screen is then 720 wide, and the card's heading wraps instead of being cut.
    function test_theLeftoversHeadingWrapsAtTheNarrowestWindow() {
        AppsSupport.addApp("home", "Long.AppImage", "org.example.AnApplicationWithAVeryLongIdentifier")
        const screen = open()
        screen.width = 980 - 260
        mouseClick(rowAt(screen, 0))
        const card = screen.view.detailPane.leftoversCard
        const title = part(card, "leftoversTitle")
        tryVerify(() => !screen.view.apps.loadingLeft)
        compare(title.text, "Leftovers found by desktop-file ID (org.example.AnApplicationWithAVeryLongIdentifier)")
        verify(!title.truncated)
        verify(title.lineCount >= 2, "lines: " + title.lineCount)
        verify(title.width < 300, "width: " + title.width)
        // The card grows once its layout has taken the wrapped lines in: wait for that pass.
        tryVerify(() => card.height >= title.y + title.height + 18 + part(card, "noLeftovers").height)
    }
}
