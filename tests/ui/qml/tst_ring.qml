import QtQuick
import QtTest
import Kelvo
import KelvoTest

// The storage ring's segments and drawn arcs for known breakdowns, its
// reveal, its glide on category changes, and the seven-item legend.
TestCase {
    id: testCase
    name: "Ring"
    when: windowShown
    visible: true  // TestCase hides itself by default; clicks need visible items
    width: 700
    height: 400

    Component {
        id: ringComponent
        StorageRing {}
    }
    Component {
        id: legendComponent
        CategoryLegend {}
    }

    function breakdown(total, free, cats) {
        const categories = []
        for (const c in cats) categories.push({ category: c, bytes: cats[c] })
        return { total: total, free: free, categories: categories }
    }

    // Drawn arcs scale with the reveal, whose spring comes to rest within a
    // few millionths of 1.
    function compareSegments(got, want, tolerance) {
        const eps = tolerance === undefined ? 1e-9 : tolerance
        compare(got.length, want.length)
        for (let i = 0; i < want.length; ++i) {
            compare(got[i].category, want[i][0], "segment " + i)
            fuzzyCompare(got[i].start, want[i][1], eps)
            fuzzyCompare(got[i].end, want[i][2], eps)
        }
    }

    function test_segmentsAndArcs_data() {
        return [
            { tag: "known breakdown", total: 1000, cats: { system: 300, apps: 200, caches: 250 },
              segments: [["apps", 0, 0.2], ["system", 0.2, 0.5], ["caches", 0.5, 0.75]],
              arcs: [["apps", 0.002, 0.198], ["system", 0.202, 0.498], ["caches", 0.502, 0.748]] },
            { tag: "total 0 divides by 1", total: 0, cats: { apps: 3 },
              segments: [["apps", 0, 3]], arcs: [["apps", 0.002, 2.998]] },
            { tag: "nothing measured", total: 1000, cats: { apps: 0, photos: 0 }, segments: [], arcs: [] },
            { tag: "filling the disk", total: 100, cats: { documents: 40, developer: 60 },
              segments: [["documents", 0, 0.4], ["developer", 0.4, 1]], arcs: [["documents", 0.002, 0.398], ["developer", 0.402, 0.998]] }
        ]
    }
    function test_segmentsAndArcs(data) {
        const ring = createTemporaryObject(ringComponent, testCase, { size: 320, breakdown: breakdown(data.total, 0, data.cats) })
        compareSegments(ring.canvas.segments, data.segments)
        tryCompare(ring, "reveal", 1, 5000)
        compareSegments(ring.canvas.arcs, data.arcs, 1e-4)
    }

    function test_arcsGrowFromTwelveOClock() {
        const ring = createTemporaryObject(ringComponent, testCase, { breakdown: breakdown(1000, 0, { apps: 500, caches: 250 }) })
        // Just made: every arc is the same empty point.
        compare(ring.reveal, 0)
        for (const a of ring.canvas.arcs) {
            fuzzyCompare(a.start, 0.002, 1e-12)
            fuzzyCompare(a.end, 0.002, 1e-12)
            verify(a.empty)
        }
        tryVerify(() => ring.reveal > 0 && ring.reveal < 1, 2000)
        tryCompare(ring, "reveal", 1, 5000)
        verify(!ring.canvas.arcs[0].empty)
    }

    Component {
        id: canvasComponent
        RingCanvas { width: 320; height: 320; lineWidth: 36.8; trackColor: "transparent" }
    }
    // Early in the grow-in an arc a hundredth of a degree long draws nothing,
    // not a dot at 12 o'clock; a tenth of a degree draws a sliver.
    function test_aSliverOfAnArcDrawsNoDot_data() {
        return [
            { tag: "0.01 degree", sweep: 0.01 / 360, most: 0 },
            { tag: "0.2 degree", sweep: 0.2 / 360, most: 80 }
        ]
    }
    function test_aSliverOfAnArcDrawsNoDot(data) {
        // Apps takes half the disk: its arc runs from 0.002 to reveal / 2 - 0.002.
        const canvas = createTemporaryObject(canvasComponent, testCase, { reveal: 2 * (0.004 + data.sweep) })
        canvas.fractions = [0.5, 0, 0, 0, 0, 0, 0]
        waitForRendering(canvas)
        const image = grabImage(canvas)
        const ground = image.pixel(2, 318)  // far from the arc
        let painted = 0
        for (let y = 0; y < 40; ++y)
            for (let x = 130; x < 190; ++x) {
                const p = image.pixel(x, y)
                if (Math.abs(p.r - ground.r) + Math.abs(p.g - ground.g) + Math.abs(p.b - ground.b) > 0.15) ++painted
            }
        verify(painted <= data.most, painted + " pixels painted at 12 o'clock")
        if (data.most > 0) verify(painted > 0)
    }

    function test_sizesSetThicknessAndTexts_data() {
        return [
            { tag: "idle", size: 320, width: 36.8, number: 51, caption: 18 },
            { tag: "scanning", size: 280, width: 32.2, number: 45, caption: 15 },
            { tag: "results", size: 150, width: 17.25, number: 24, caption: 11 }
        ]
    }
    function test_sizesSetThicknessAndTexts(data) {
        const ring = createTemporaryObject(ringComponent, testCase, { size: data.size, breakdown: breakdown(494000000000, 187300000000, {}) })
        fuzzyCompare(ring.canvas.lineWidth, data.width, 1e-9)
        compare(ring.freeText.font.pixelSize, data.number)
        compare(ring.totalText.font.pixelSize, data.caption)
        compare(ring.freeText.text, "187.3 GB")
        compare(ring.totalText.text, "free of 494 GB")
    }

    function test_categoryChangesGlideButFreeSpaceAloneJumps() {
        const ring = createTemporaryObject(ringComponent, testCase, { breakdown: breakdown(1000, 500, { apps: 100 }) })
        tryCompare(ring, "reveal", 1, 5000)
        // The free space alone: no glide.
        ring.breakdown = breakdown(1000, 400, { apps: 100 })
        compare(ring.freeText.text, Format.bytes(400))
        fuzzyCompare(ring.canvas.segments[0].end, 0.1, 1e-9)
        // The categories: the arc glides to its new share.
        ring.breakdown = breakdown(1000, 400, { apps: 300 })
        wait(30)
        const mid = ring.canvas.segments[0].end
        verify(mid > 0.1 && mid < 0.3, "gliding: " + mid)
        tryVerify(() => Math.abs(ring.canvas.segments[0].end - 0.3) < 0.001, 5000)
    }

    function test_scanningArcTurnsWithTheClock() {
        const ring = createTemporaryObject(ringComponent, testCase, { scanning: true, breakdown: breakdown(1000, 0, { apps: 500 }) })
        waitForRendering(ring)
        // Repainted every frame: the angle moves on its own.
        const scan = findChild(ring, "scanArc")
        verify(scan.visible)
        const first = scan.paintedAngle
        tryVerify(() => scan.paintedAngle !== first, 2000)
        ring.scanning = false
        verify(!scan.visible)
    }

    function test_legendListsAllSevenCategories() {
        const legend = createTemporaryObject(legendComponent, testCase, { breakdown: breakdown(1000, 0, { system: 2000000, apps: 1500 }) })
        const want = { apps: "2 KB", photos: "Zero KB", media: "Zero KB", documents: "Zero KB", developer: "Zero KB", system: "2 MB", caches: "Zero KB" }
        const order = []
        for (let i = 0; i < legend.children.length; ++i) {
            const item = legend.children[i]
            if (!item.objectName.startsWith("legend-")) continue
            const raw = item.objectName.substring(7)
            order.push(raw)
            compare(findChild(item, "bytes").text, want[raw], raw)
        }
        compare(order, ["apps", "photos", "media", "documents", "developer", "system", "caches"])
    }
}
