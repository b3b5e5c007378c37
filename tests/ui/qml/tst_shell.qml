import QtQuick
import QtTest
import Kelvo
import KelvoTest

// The navigation shell: the onboarding gate, the sidebar, screen requests and
// the sheet host, on the real AppModel.
TestCase {
    id: testCase
    name: "Shell"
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

    function init() {
        TestSupport.reset()
    }

    // A view as a launch after onboarding makes it.
    function onboardedView() {
        createTemporaryObject(preferences, testCase).onboarded = true
        const view = createTemporaryObject(contentView, testCase)
        verify(view.shell !== null)
        return view
    }

    // The screen frames still in the detail area (old ones fade out first).
    function framesIn(detail) {
        let n = 0
        for (let i = 0; i < detail.children.length; ++i)
            if (detail.children[i].objectName.startsWith("screen-")) ++n
        return n
    }

    function test_onboardingShownUntilDoneAndNeverAfter() {
        let view = createTemporaryObject(contentView, testCase)
        verify(view.onboardingItem !== null)
        compare(view.shell, null)

        // Requests wait while onboarding is shown.
        AppModel.requestedScreen = "history"
        wait(50)
        compare(AppModel.requestedScreen, "history")
        compare(view.screen, "home")

        mouseClick(findChild(view.onboardingItem, "mainButton"))
        tryVerify(() => view.shell !== null)
        verify(TestSupport.storedOnboarded())
        tryCompare(view, "onboardingItem", null, 3000)
        // The waiting request is carried out once the shell is there.
        compare(view.screen, "history")
        compare(AppModel.requestedScreen, "")
        view.destroy()

        // A later launch opens the shell directly.
        view = createTemporaryObject(contentView, testCase)
        verify(view.shell !== null)
        compare(view.onboardingItem, null)
    }

    function test_returnKeyFinishesOnboarding() {
        const view = createTemporaryObject(contentView, testCase)
        view.onboardingItem.forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => view.shell !== null)
        verify(TestSupport.storedOnboarded())
    }

    function test_everySidebarRowSwitchesTheScreen() {
        const view = onboardedView()
        const shell = view.shell
        compare(shell.detail.current.screen, "home")
        const order = ["photos", "ask", "predict", "diskMap", "apps", "startup", "history", "safety", "home"]
        for (const raw of order) {
            const row = findChild(shell.sidebar, "row-" + raw)
            verify(row, raw)
            mouseClick(row)
            compare(view.screen, raw)
            compare(shell.detail.current.screen, raw)
            verify(shell.detail.current.item !== null, raw)
            verify(row.selected, raw)
        }
        // The old screens fade out and go.
        tryVerify(() => framesIn(shell.detail) === 1, 3000)
    }

    function test_theSidebarIsResizedByItsEdgeWithinItsBounds() {
        const view = onboardedView()
        const shell = view.shell
        verify(findChild(shell, "sidebarEdge") !== null)
        compare(shell.sidebar.width, 220)
        // In the shell's coordinates: the edge moves along under the pointer.
        function drag(dx) {
            const x = shell.sidebar.width, y = shell.height / 2
            mousePress(shell, x, y)
            for (let k = 1; k <= 4; ++k) mouseMove(shell, x + dx * k / 4, y)
            mouseRelease(shell, x + dx, y)
        }
        for (const step of [{ dx: 25, want: 245 }, { dx: 100, want: 260 }, { dx: -300, want: 200 },
                            { dx: 20, want: 220 }]) {
            drag(step.dx)
            compare(shell.sidebar.width, step.want, "after " + step.dx)
            // The detail column takes the rest of the window.
            const detail = shell.detail.mapToItem(shell, 0, 0)
            compare(detail.x, step.want)
            compare(shell.detail.width, shell.width - step.want)
        }
    }

    function test_sidebarRowsCarryTheirTitlesAndSymbols() {
        const view = onboardedView()
        const titles = {
            home: "Smart Scan", photos: "Smart Photos", ask: "Ask Kelvo", predict: "Predict", diskMap: "Disk Map",
            apps: "Applications", startup: "Startup Items", history: "History", safety: "How Kelvo Works"
        }
        for (const raw in titles) {
            const row = findChild(view.shell.sidebar, "row-" + raw)
            compare(row.title, titles[raw])
            verify(Symbols.has(row.entry.symbol), row.entry.symbol)
        }
        for (const header of ["Clean", "Insights", "Manage", "About"])
            verify(findChild(view.shell.sidebar, "header-" + header), header)
    }

    function test_arrowKeysMoveTheSelection() {
        const view = onboardedView()
        view.shell.sidebar.forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(view.screen, "photos")
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)  // stays on the first row
        compare(view.screen, "home")
    }

    function test_noSelectionShowsHome() {
        const view = onboardedView()
        view.screen = "ask"
        view.screen = ""
        compare(view.shell.detail.current.screen, "home")
        verify(findChild(view.shell.sidebar, "row-home").selected)
    }

    function test_screenRequestsSwitchAndClear() {
        const view = onboardedView()
        AppModel.requestedScreen = "history"
        compare(view.screen, "history")
        compare(view.shell.detail.current.screen, "history")
        compare(AppModel.requestedScreen, "")

        // The screen already shown: unchanged, request cleared.
        const frame = view.shell.detail.current
        AppModel.requestedScreen = "history"
        compare(AppModel.requestedScreen, "")
        compare(view.shell.detail.current, frame)

        // A title is not a raw value: no request at all.
        AppModel.requestedScreen = "Disk Map"
        compare(AppModel.requestedScreen, "")
        compare(view.screen, "history")
    }

    function test_sheetFollowsTheModelAndClosingClearsIt() {
        const view = onboardedView()
        const sheets = view.shell.sheets
        verify(!sheets.presented)

        Actions.review("caches")  // no such finding: the sheet still opens
        compare(AppModel.sheetId, "f-caches")
        tryVerify(() => sheets.presented)
        compare(sheets.content.findingId, "caches")

        // Another identity replaces the sheet.
        Actions.review("logs")
        tryCompare(sheets.content, "findingId", "logs")
        TestSupport.openPlanSheet()
        tryVerify(() => sheets.content && sheets.content.planId !== undefined)
        verify(AppModel.sheetId.startsWith("p-"))
        compare(sheets.content.planId, AppModel.sheetId.substring(2))

        // Escape closes it; the model's sheet becomes none.
        keyClick(Qt.Key_Escape)
        tryCompare(AppModel, "sheetId", "")
        tryVerify(() => !sheets.presented)
    }

    function test_footerShowsFreeOfTotal() {
        const view = onboardedView()
        TestSupport.setDisk(494000000000, 187300000000, { apps: 1000 })
        tryVerify(() => AppModel.breakdown.free === 187300000000)
        compare(findChild(view.shell.sidebar, "footer").text, "187.3 GB free of 494 GB")
    }
}
