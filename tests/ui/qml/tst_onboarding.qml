import QtQuick
import QtTest
import Kelvo
import KelvoTest

// The first-run page on the real AppModel: the access-missing and granted
// looks, "I've enabled it" as the only probe, "Open Privacy Settings", Return
// as the main action, and the linux profile's granted look and wording. The
// mac profile's probe lists the fixture's ~/Library/Safari; a file there makes
// the listing fail as it does without access.
TestCase {
    id: testCase
    name: "Onboarding"
    when: windowShown
    visible: true
    width: 1080
    height: 740

    Component {
        id: contentView
        ContentView { width: 980; height: 660 }
    }

    function init() {
        TestSupport.reset()
    }
    function cleanup() {
        TestSupport.reset()
    }

    // A first launch on the mac profile with access missing.
    function withoutAccess() {
        TestSupport.useProfile("mac")
        TestSupport.setSafari("file")
        AppModel.recheckFDA()  // the start-up probe
        verify(!AppModel.fdaGranted)
        return launch()
    }
    function launch() {
        const view = createTemporaryObject(contentView, testCase)
        verify(view.onboardingItem !== null)
        waitForRendering(view)
        return view
    }
    function part(view, name) {
        return findChild(view.onboardingItem, name)
    }
    function lookOf(view) {
        return {
            openSettings: part(view, "openSettings").visible,
            recheck: part(view, "recheck").visible,
            grantedLabel: part(view, "grantedLabel").visible,
            main: part(view, "mainButton").text,
            hint: part(view, "restartHint").visible
        }
    }
    readonly property var missingLook: ({ openSettings: true, recheck: true, grantedLabel: false,
                                          main: "Continue without it", hint: true })
    readonly property var grantedLook: ({ openSettings: false, recheck: false, grantedLabel: true,
                                          main: "Get Started", hint: false })

    function promisesOf(view) {
        const repeater = view.onboardingItem.promises.points
        const out = []
        for (let i = 0; i < repeater.count; ++i) out.push(repeater.itemAt(i))
        return out
    }

    function test_firstStartWithoutAccess() {
        let view = withoutAccess()
        compare(lookOf(view), missingLook)
        compare(part(view, "restartHint").text,
                "You may need to add and restart Kelvo (or the app you launch it from) after enabling access.")

        mouseClick(part(view, "openSettings"))
        compare(TestSupport.openedUrls, ["x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"])

        // Granting access elsewhere changes nothing until the user says so.
        TestSupport.setSafari("folder")
        wait(200)
        verify(!AppModel.fdaGranted)
        compare(lookOf(view), missingLook)

        // Return is the main action, whatever was clicked before.
        keyClick(Qt.Key_Return)
        tryVerify(() => view.shell !== null)
        verify(TestSupport.storedOnboarded())
        tryCompare(view, "onboardingItem", null, 3000)
        view.destroy()

        // Never again, with or without access.
        view = createTemporaryObject(contentView, testCase)
        verify(view.shell !== null)
        compare(view.onboardingItem, null)
    }

    function test_recheck_data() {
        return [
            { tag: "access granted meanwhile", safari: "folder", granted: true },
            { tag: "still missing", safari: "file", granted: false }
        ]
    }
    function test_recheck(data) {
        const view = withoutAccess()
        TestSupport.setSafari(data.safari)
        mouseClick(part(view, "recheck"))
        compare(AppModel.fdaGranted, data.granted)
        compare(lookOf(view), data.granted ? grantedLook : missingLook)
        if (data.granted) compare(findChild(part(view, "grantedLabel"), "grantedText").text, "Full Disk Access is on")
        compare(TestSupport.openedUrls, [])
        // Either way Return still ends onboarding.
        keyClick(Qt.Key_Return)
        tryVerify(() => view.shell !== null)
        verify(TestSupport.storedOnboarded())
    }

    function test_linuxShowsTheGrantedLookInItsOwnWords() {
        TestSupport.setSafari("file")  // would mean "no access" on the mac profile
        AppModel.recheckFDA()
        verify(AppModel.fdaGranted)
        const view = launch()
        compare(lookOf(view), grantedLook)
        compare(part(view, "subtitle").text, "A calm, careful way to see what's filling your computer.")
        const promises = promisesOf(view)
        compare(promises.length, 4)
        compare(promises[0].title, "Everything stays on this computer")
        compare(promises[2].title, "File access")
        compare(findChild(part(view, "grantedLabel"), "grantedText").text, "Kelvo can read your files")
        verify(promises[2].text.indexOf("no such permission to grant") >= 0, promises[2].text)
        for (const p of promises)
            for (const word of ["Mac", "macOS", "Library", "Mail"])
                verify(p.text.indexOf(word) < 0, p.title + ": " + word)
        mouseClick(part(view, "mainButton"))
        tryVerify(() => view.shell !== null)
    }

    // At the smallest window, with the longest texts and the hint showing,
    // every promise wraps inside the card and the page fits without scrolling.
    function test_promisesWrapAndThePageFitsTheSmallestWindow() {
        const view = withoutAccess()
        const page = view.onboardingItem
        const want = [
            ["lock.shield.fill", "green", "Everything stays on this Mac"],
            ["trash.fill", "orange", "Nothing is permanently deleted"],
            ["externaldrive.fill.badge.checkmark", "blue", "Full Disk Access (optional)"],
            ["eye.fill", "purple", "Honest about its limits"]
        ]
        const card = page.promises
        const promises = promisesOf(view)
        for (let i = 0; i < promises.length; ++i) {
            const p = promises[i]
            compare(p.symbol, want[i][0])
            verify(Qt.colorEqual(p.tint, Theme.named(want[i][1])), want[i][2])
            compare(p.title, want[i][2])
            for (const text of [p.titleItem, p.textItem]) {
                verify(!text.truncated, p.title)
                compare(text.height, text.implicitHeight, p.title)
                const box = text.mapToItem(card, 0, 0, text.width, text.height)
                verify(box.y >= 24 - 0.5 && box.y + box.height <= card.height - 24 + 0.5, p.title + ": inside the card")
                verify(box.x + box.width <= card.width - 24 + 0.5, p.title + ": inside the card")
            }
        }
        verify(promises[2].textItem.lineCount > 1)
        for (const name of ["title", "subtitle", "promises", "actions", "restartHint"]) {
            const item = part(view, name)
            const box = item.mapToItem(page, 0, 0, item.width, item.height)
            verify(box.y >= 0 && box.y + box.height <= page.height, name + " within the page")
            verify(box.x >= 0 && box.x + box.width <= page.width, name + " within the page")
        }
    }
}
