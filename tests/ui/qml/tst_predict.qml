import QtQuick
import QtTest
import Kelvo
import KelvoTest
import KelvoAskTest

// The Predict screen on the real AppModel: the verdict and its badge, the
// chart once there are two snapshots, the category card with its bars and
// weekly figures, the footer's count, and a redraw when the snapshots change;
// and the chart's points for known series.
TestCase {
    id: testCase
    name: "Predict"
    when: windowShown
    visible: true
    width: 1000
    height: 740

    Component {
        id: viewComponent
        PredictView { width: 1000; height: 740 }
    }
    Component {
        id: sparklineComponent
        Sparkline { width: 160; height: 56 }
    }

    readonly property double t0: Date.UTC(2026, 11, 1, 9, 0)
    readonly property double hour: 3600 * 1000
    readonly property double day: 24 * hour
    readonly property string footerRest: " are stored on this computer in ~/.local/share/Kelvo. A snapshot is saved after "
        + "each Smart Scan, and when Kelvo opens if the last one is over 12 hours old. Kelvo does not run in the "
        + "background, so predictions improve the more you use it. They are estimates from a straight-line fit, not promises."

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
        AskSupport.setSnapshots([])
    }
    function cleanup() {
        AskSupport.setSnapshots([])
    }

    function part(item, name) { return findChild(item, name) }
    function makeView() {
        const view = createTemporaryObject(viewComponent, testCase)
        waitForRendering(view)
        return view
    }
    function snap(offset, free, cats) {
        return { date: t0 + offset, free: free, total: 1000000000000, cats: cats || {} }
    }

    function test_noSnapshots() {
        const view = makeView()
        compare(part(view, "headline").text, "Still learning your computer")
        verify(part(view, "detail").text.endsWith("stored only on this computer."))
        compare(part(view, "verdictBadge").symbol, "chart.line.uptrend.xyaxis")
        verify(!part(view, "sparkline").visible)
        verify(!part(view, "categoryCard").visible)
        compare(part(view, "footer").text, "0 snapshots" + footerRest)
    }

    function test_oneSnapshotHasNoPlural() {
        AskSupport.setSnapshots([snap(0, 500)])
        const view = makeView()
        compare(part(view, "footer").text, "1 snapshot" + footerRest)
        verify(!part(view, "sparkline").visible)
        verify(!part(view, "categoryCard").visible)
    }

    function test_twoCloseSnapshotsDrawTheChartOnly() {
        AskSupport.setSnapshots([snap(0, 500, { apps: 1 }), snap(5 * hour, 400, { apps: 2 })])
        const view = makeView()
        verify(part(view, "sparkline").visible)
        compare(part(view, "sparkline").values, [500, 400])
        compare(part(view, "headline").text, "Still learning your computer")
        verify(!part(view, "categoryCard").visible)
        compare(part(view, "footer").text, "2 snapshots" + footerRest)
    }

    function test_categoryRowsWithTheirBarsAndWeeklyFigures() {
        // Over one day: apps +1 MB, caches unchanged, media -1 MB.
        AskSupport.setSnapshots([
            snap(0, 500000000000, { apps: 10000000, media: 9000000, caches: 3 }),
            snap(day, 500000000000, { apps: 11000000, media: 8000000, caches: 3 })
        ])
        const view = makeView()
        const card = part(view, "categoryCard")
        verify(card.visible)
        compare(card.rowItems.count, 3)
        const apps = card.rowItems.itemAt(0), caches = card.rowItems.itemAt(1), media = card.rowItems.itemAt(2)
        compare(apps.objectName, "categoryRow-apps")
        compare(caches.objectName, "categoryRow-caches")
        compare(media.objectName, "categoryRow-media")
        compare(part(apps, "name").text, "Apps")
        compare(part(apps, "weekly").text, "+7 MB / week")
        compare(part(media, "weekly").text, "\u22127 MB / week")
        compare(part(caches, "weekly").text, "+Zero KB / week")
        // The weekly figures line up: every digit is one width.
        verify(digitsOfOneWidth(part(apps, "weekly").font), part(apps, "weekly").font.family)
        // The shrinking category's bar is as long as the growing one's; a rate
        // of zero still draws 6 points.
        verify(apps.barWidth > 100)
        compare(media.barWidth, apps.barWidth)
        compare(caches.barWidth, 6)
        compare(part(view, "headline").text, "Your free space is stable")
        compare(part(view, "verdictBadge").symbol, "chart.line.uptrend.xyaxis")
    }

    function test_warningBadgeAndRedrawOnNewSnapshots() {
        const view = makeView()
        verify(!part(view, "sparkline").visible)
        // 2 MB a day with 100 MB free: full in 50 days.
        AskSupport.setSnapshots([snap(0, 102000000), snap(day, 100000000)])
        compare(part(view, "headline").text, "Disk nearly full in about 7 weeks")
        compare(part(view, "verdictBadge").symbol, "exclamationmark.triangle.fill")
        compare(part(view, "verdictBadge").gradient, [Theme.orange, Theme.red])
        verify(part(view, "sparkline").visible)
        compare(part(view, "footer").text, "2 snapshots" + footerRest)
    }

    function test_sparklinePoints_data() {
        return [
            { tag: "known series", values: [10, 20, 15], points: [[0, 56], [80, 0], [160, 28]] },
            { tag: "flat on the bottom edge", values: [5, 5, 5], points: [[0, 56], [80, 56], [160, 56]] },
            { tag: "spread under 1 scales by 1", values: [0, 0.5], points: [[0, 56], [160, 28]] },
            { tag: "one value draws nothing", values: [5], points: [] },
            { tag: "no values", values: [], points: [] }
        ]
    }
    function test_sparklinePoints(data) {
        const line = createTemporaryObject(sparklineComponent, testCase)
        line.values = data.values
        const got = line.points
        compare(got.length, data.points.length)
        for (let i = 0; i < got.length; ++i) {
            fuzzyCompare(got[i].x, data.points[i][0], 1e-9)
            fuzzyCompare(got[i].y, data.points[i][1], 1e-9)
        }
    }
}
