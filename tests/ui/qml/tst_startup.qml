import QtQuick
import QtTest
import Kelvo
import KelvoStartupTest

// The Startup Items screen on fixture worlds: the agents card (none, rows,
// a flipped switch, refresh, reveal), the login items before and after an
// ask, and Kelvo's own open-at-login switch with its autostart entry and the
// message of a failed change.
TestCase {
    id: testCase
    name: "Startup"
    when: windowShown
    visible: true
    width: 900
    height: 900

    Component {
        id: viewComponent
        StartupView { width: 900; height: 900 }
    }

    readonly property string entryPath: ".config/autostart/app.kelvo.Kelvo.desktop"

    function init() {
        StartupSupport.reset()
    }

    function part(item, name) { return findChild(item, name) }
    function row(view, i) { return view.agents.rows.itemAt(i) }
    function makeView() {
        const view = createTemporaryObject(viewComponent, testCase)
        waitForRendering(view)
        return view
    }
    // Waits until the screen's first reading of the agents has come back.
    function loadedView(rows) {
        const view = makeView()
        tryCompare(view.startup, "itemCount", rows, 5000)
        return view
    }
    function unit(rel, program) {
        StartupSupport.write(rel, "[Unit]\nDescription=x\n[Service]\nExecStart=" + program + " --run\n")
    }

    function test_noAgents() {
        const view = makeView()
        tryVerify(() => StartupSupport.toolCalls().length === 1, 5000)  // read on appearance
        compare(view.agents.rows.count, 0)
        verify(part(view.agents, "noAgents").visible)
        compare(part(view.agents, "noAgents").text, "No user services found.")
    }

    function test_rowsShowScopeAndProgramWithTilde() {
        unit("agents/user/sync.service", StartupSupport.home() + "/bin/sync")
        unit("agents/all/backup.service", "-/usr/libexec/backup")
        StartupSupport.setToolOutput("backup.service disabled enabled\n")
        const view = loadedView(2)
        verify(!part(view.agents, "noAgents").visible)
        compare(part(row(view, 0), "label").text, "sync.service")
        compare(part(row(view, 0), "caption").text, "Your account \u00B7 ~/bin/sync")
        compare(part(row(view, 0), "switch").checked, true)
        compare(part(row(view, 1), "caption").text, "All users \u00B7 /usr/libexec/backup")
        compare(part(row(view, 1), "switch").checked, false)

        mouseClick(part(row(view, 1), "reveal"))
        compare(StartupSupport.revealed, [StartupSupport.path("agents/all/backup.service")])
    }

    function test_aUnitNoSwitchCanChangeSaysWhy() {
        unit("agents/all/helper.service", "/usr/libexec/helper")
        StartupSupport.setToolOutput("helper.service static -\n")
        const view = loadedView(1)
        const toggle = part(row(view, 0), "switch")
        verify(!toggle.enabled)
        compare(part(row(view, 0), "caption").text,
                "All users \u00B7 /usr/libexec/helper \u00B7 static: started by other services only")
        mouseClick(toggle)
        wait(300)
        compare(StartupSupport.toolCalls().length, 1)  // only the reading
        compare(toggle.checked, true)
    }

    function test_aFlippedSwitchShowsTheRequestUntilTheNextReload() {
        unit("agents/user/sync.service", "/usr/bin/sync")
        const view = loadedView(1)
        StartupSupport.setToolDelay(1)  // the service manager takes its time
        mouseClick(part(row(view, 0), "switch"))
        compare(part(row(view, 0), "switch").checked, false)  // at once, before the tool has answered
        tryVerify(() => StartupSupport.toolCalls().length === 3, 10000)
        compare(StartupSupport.toolCalls().slice(1), ["[--user] [disable] [--] [sync.service]",
                                                      "[--user] [stop] [--no-block] [--] [sync.service]"])
        // The stand-in reports nothing disabled: refreshing shows it on again.
        StartupSupport.setToolDelay(0)
        mouseClick(part(view.agents, "refresh"))
        tryVerify(() => StartupSupport.toolCalls().length === 4, 5000)
        tryVerify(() => row(view, 0) && part(row(view, 0), "switch").checked, 5000)

        mouseClick(part(row(view, 0), "switch"))  // off again, then on
        wait(Qt.styleHints.mouseDoubleClickInterval + 50)
        mouseClick(part(row(view, 0), "switch"))
        tryVerify(() => StartupSupport.toolCalls().length === 7, 5000)
        compare(StartupSupport.toolCalls()[6], "[--user] [enable] [--] [sync.service]")
    }

    function test_macAgentsUseLaunchctlInTheUsersDomain() {
        StartupSupport.useWorld("mac")
        StartupSupport.writeAgent("agents/all/com.example.helper.plist", "com.example.helper", "/Library/Helper/run")
        StartupSupport.setToolOutput("disabled services = {\n\t\"com.example.helper\" => disabled\n}\n")
        const view = loadedView(1)
        compare(StartupSupport.toolCalls(), ["[print-disabled] [gui/" + StartupSupport.uid() + "]"])
        compare(part(row(view, 0), "switch").checked, false)
        mouseClick(part(row(view, 0), "switch"))
        compare(part(row(view, 0), "switch").checked, true)
        tryVerify(() => StartupSupport.toolCalls().length === 2, 5000)
        compare(StartupSupport.toolCalls()[1], "[enable] [gui/" + StartupSupport.uid() + "/com.example.helper]")
    }

    function test_macLoginItems_data() {
        return [
            { tag: "empty answer", script: { result: [] }, names: [], none: true, error: "" },
            { tag: "script not made", script: { created: false }, names: [], none: true, error: "" },
            { tag: "names", script: { result: ["Mail", "Music"] }, names: ["Mail", "Music"], none: false, error: "" },
            { tag: "a single name", script: { result: "Mail" }, names: ["Mail"], none: false, error: "" },
            { tag: "failed", script: { failed: true, message: "Not authorised to send Apple events to System Events." },
              names: [], none: false, error: "Not authorised to send Apple events to System Events." },
            { tag: "failed without a message", script: { failed: true }, names: [], none: false,
              error: "Couldn't read login items." }
        ]
    }
    function test_macLoginItems(data) {
        StartupSupport.useWorld("mac")
        StartupSupport.setScript(data.script)
        const view = makeView()
        const card = view.loginItems
        // Before the ask: neither names nor "None found." nor a message.
        compare(card.names.count, 0)
        verify(!part(card, "noneFound").visible)
        verify(!part(card, "loginError").visible)

        mouseClick(part(card, "showLoginItems"))
        if (data.error !== "") {
            tryVerify(() => part(card, "loginError").visible, 5000)
            compare(part(card, "loginError").text, data.error)
            compare(part(card, "loginError").color, Theme.orange)
        } else {
            tryVerify(() => view.startup.hasLoginItems, 5000)
            verify(!part(card, "loginError").visible)
        }
        compare(card.names.count, data.names.length)
        for (let i = 0; i < data.names.length; ++i) compare(part(card.names.itemAt(i), "loginItem").text, data.names[i])
        compare(part(card, "noneFound").visible, data.none)

        // A failed ask after a good one takes the list away.
        StartupSupport.setScript({ failed: true })
        mouseClick(part(card, "showLoginItems"))
        tryVerify(() => part(card, "loginError").visible, 5000)
        compare(card.names.count, 0)
        verify(!part(card, "noneFound").visible)
    }

    function test_linuxLoginItemsAreTheAutostartEntries() {
        StartupSupport.write("system-autostart/clock.desktop", "[Desktop Entry]\nType=Application\nName=System Clock\n")
        StartupSupport.write("system-autostart/updates.desktop", "[Desktop Entry]\nType=Application\nName=Updates\n")
        StartupSupport.write(".config/autostart/clock.desktop", "[Desktop Entry]\nType=Application\nName=My Clock\n")
        StartupSupport.write(".config/autostart/hidden.desktop", "[Desktop Entry]\nType=Application\nName=Hidden\nHidden=true\n")
        const view = makeView()
        const card = view.loginItems
        verify(part(card, "explanation").text.indexOf("System Events") < 0)
        compare(part(card, "openLoginItemsSettings").text, "Open Autostart Folder")
        mouseClick(part(card, "showLoginItems"))
        tryCompare(card.names, "count", 2, 5000)
        compare(part(card.names.itemAt(0), "loginItem").text, "My Clock")
        compare(part(card.names.itemAt(1), "loginItem").text, "Updates")

        mouseClick(part(card, "openLoginItemsSettings"))
        compare(StartupSupport.openedUrls.length, 1)
        verify(StartupSupport.openedUrls[0].endsWith("/.config/autostart"))

        // A file where the user's folder should be: the message, and no list.
        StartupSupport.remove(".config/autostart")
        StartupSupport.write(".config/autostart", "not a folder")
        mouseClick(part(card, "showLoginItems"))
        tryVerify(() => part(card, "loginError").visible, 5000)
        compare(part(card, "loginError").text, "Couldn't read login items.")
        compare(card.names.count, 0)
    }

    function test_macSettingsPane() {
        StartupSupport.useWorld("mac")
        const view = makeView()
        mouseClick(part(view.loginItems, "openLoginItemsSettings"))
        compare(StartupSupport.openedUrls, ["x-apple.systempreferences:com.apple.LoginItems-Settings.extension"])
    }

    function test_openAtLoginWritesAndRemovesTheAutostartEntry() {
        const view = makeView()
        const toggle = part(view.openAtLogin, "openAtLogin")
        compare(toggle.checked, false)
        mouseClick(toggle)
        tryVerify(() => StartupSupport.exists(entryPath), 5000)
        verify(StartupSupport.read(entryPath).indexOf("\nExec=/opt/Kelvo/kelvo\n") >= 0)
        tryCompare(toggle, "checked", true, 5000)
        verify(!part(view.openAtLogin, "selfError").visible)

        // A new screen reads the entry afresh.
        const again = makeView()
        tryCompare(part(again.openAtLogin, "openAtLogin"), "checked", true, 5000)

        mouseClick(part(again.openAtLogin, "openAtLogin"))
        tryVerify(() => !StartupSupport.exists(entryPath), 5000)
        compare(part(again.openAtLogin, "openAtLogin").checked, false)
    }

    function test_aFailedRegistrationSaysSoUntilAChangeSucceeds() {
        StartupSupport.write(".config/autostart", "a file where the folder should be")
        const view = makeView()
        const toggle = part(view.openAtLogin, "openAtLogin")
        const message = part(view.openAtLogin, "selfError")
        mouseClick(toggle)
        tryVerify(() => message.visible, 5000)
        compare(message.text, "Kelvo couldn't change this: ~/.config/autostart: Not a directory")
        compare(message.color, Theme.orange)
        compare(toggle.checked, false)  // the status read afterwards

        StartupSupport.remove(".config/autostart")
        mouseClick(toggle)
        tryVerify(() => !message.visible, 5000)
        compare(toggle.checked, true)
        verify(StartupSupport.exists(entryPath))
    }

    function test_macRegistration_data() {
        return [
            { tag: "requires approval", status: "requiresApproval" },
            { tag: "not found", status: "notFound" },
            { tag: "not registered", status: "notRegistered" }
        ]
    }
    function test_macRegistration(data) {
        StartupSupport.useWorld("mac")
        StartupSupport.setLoginItemService(data.status, "Operation not permitted")
        const view = makeView()
        const toggle = part(view.openAtLogin, "openAtLogin")
        const message = part(view.openAtLogin, "selfError")
        wait(50)
        compare(toggle.checked, false)  // any status but enabled shows off
        mouseClick(toggle)
        tryVerify(() => message.visible, 5000)
        compare(message.text, "macOS couldn't change this (it works for the packaged app): Operation not permitted")
        compare(toggle.checked, false)
        StartupSupport.setLoginItemService(data.status, "")
        mouseClick(toggle)
        tryVerify(() => !message.visible, 5000)
        compare(toggle.checked, true)
    }
}
