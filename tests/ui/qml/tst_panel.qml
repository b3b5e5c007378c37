import QtQuick
import QtTest
import Kelvo
import KelvoTest

// The tray panel: its figures, the "Last scan" row only while something is
// rated safe, and its two buttons.
TestCase {
    id: testCase
    name: "Panel"
    when: windowShown
    visible: true  // TestCase hides itself by default; clicks need visible items
    width: 300
    height: 400

    Component {
        id: panelComponent
        MenuBarContent {}
    }

    function init() {
        TestSupport.reset()
    }

    function visibleRows(panel) {
        let n = 0
        for (let i = 0; i < panel.children.length; ++i)
            if (panel.children[i].visible) ++n
        return n
    }

    function setDisk(total, free) {
        TestSupport.setDisk(total, free, {})
        tryVerify(() => AppModel.breakdown.total === total && AppModel.breakdown.free === free)
    }

    function test_lastScanRowOnlyWithSafeBytes_data() {
        return [
            { tag: "no scan yet", findings: [], shown: false },
            { tag: "safe finding", shown: true, text: "Last scan: you can safely free 1.5 MB",
              findings: [{ kind: "caches", rating: "safe", items: [{ path: "a", size: 1000000 }, { path: "b", size: 500000 }] }] },
            { tag: "review finding", shown: false,
              findings: [{ kind: "largeFiles", rating: "review", items: [{ path: "big", size: 9000000 }] }] },
            { tag: "safe file in a review finding", shown: true, text: "Last scan: you can safely free 2 KB",
              findings: [{ kind: "oldDownloads", rating: "review", items: [{ path: "x", size: 2000, rating: "safe" }, { path: "y", size: 7000 }] }] },
            { tag: "trash is never safe bytes", shown: false,
              findings: [{ kind: "trash", rating: "safe", items: [{ path: ".local/share/Trash/files/t", size: 4000 }] }] }
        ]
    }
    function test_lastScanRowOnlyWithSafeBytes(data) {
        const panel = createTemporaryObject(panelComponent, testCase)
        TestSupport.setFindings(data.findings)
        const row = findChild(panel, "lastScan")
        compare(row.visible, data.shown)
        compare(visibleRows(panel), data.shown ? 7 : 6)
        if (data.shown) compare(row.text, data.text)
    }

    function test_rowFollowsTheFindings() {
        const panel = createTemporaryObject(panelComponent, testCase)
        const row = findChild(panel, "lastScan")
        verify(!row.visible)
        TestSupport.setFindings([{ kind: "caches", rating: "safe", items: [{ path: "a", size: 3000 }] }])
        verify(row.visible)
        TestSupport.setFindings([])
        verify(!row.visible)
    }

    function test_freeSpaceFigures_data() {
        return [
            { tag: "normal", total: 494000000000, free: 187300000000, freeText: "187.3 GB", ofText: "free of 494 GB", fraction: (494 - 187.3) / 494 },
            { tag: "unreadable volume", total: 0, free: 0, freeText: "Zero KB", ofText: "free of Zero KB", fraction: 0 },
            { tag: "negative free", total: 1000000, free: -5, freeText: "Zero KB", ofText: "free of 1 MB", fraction: 1 }
        ]
    }
    function test_freeSpaceFigures(data) {
        const panel = createTemporaryObject(panelComponent, testCase)
        setDisk(data.total, data.free)
        compare(findChild(panel, "free").text, data.freeText)
        compare(findChild(panel, "freeOf").text, data.ofText)
        const usage = findChild(panel, "usage")
        fuzzyCompare(usage.fraction, data.fraction, 1e-9)
        verify(usage.maximum >= 1)
    }

    function test_openKelvoAndQuit() {
        const panel = createTemporaryObject(panelComponent, testCase)
        const opened = createTemporaryObject(signalSpy, testCase, { target: panel, signalName: "opened" })
        mouseClick(findChild(panel, "openKelvo"))
        compare(TestSupport.mainWindowOpens, 1)
        compare(opened.count, 1)
        compare(TestSupport.quits, 0)
        mouseClick(findChild(panel, "quit"))
        compare(TestSupport.quits, 1)
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
