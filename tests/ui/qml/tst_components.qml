import QtQuick
import QtTest
import Kelvo

// The shared components whose numbers are fixed: rating chips, icon badges
// and the primary button's pressed look.
TestCase {
    id: testCase
    name: "Components"
    when: windowShown
    visible: true  // TestCase hides itself by default; clicks need visible items
    width: 400
    height: 300

    Component { id: chipComponent; RatingChip {} }
    Component { id: badgeComponent; IconBadge {} }
    Component { id: primaryComponent; PrimaryButtonStyle { text: "Smart Scan"; symbol: "sparkles" } }

    function test_ratingChip_data() {
        return [
            { tag: "safe", rating: "safe", text: "Safe", symbol: "checkmark.shield.fill", color: Theme.green },
            { tag: "review", rating: "review", text: "Review", symbol: "eye.fill", color: Theme.orange },
            { tag: "keep", rating: "keep", text: "Keep", symbol: "lock.fill", color: Theme.blue }
        ]
    }
    function test_ratingChip(data) {
        const chip = createTemporaryObject(chipComponent, testCase, { rating: data.rating })
        compare(chip.label.text, data.text)
        compare(chip.look.symbol, data.symbol)
        verify(Symbols.has(data.symbol))
        fuzzyCompare(chip.label.color, data.color, 0.001)
        fuzzyCompare(chip.color.a, 0.14, 0.01)
    }

    function test_iconBadgeScalesWithItsSize() {
        const badge = createTemporaryObject(badgeComponent, testCase, { symbol: "trash.fill", size: 52 })
        compare(badge.width, 52)
        compare(badge.height, 52)
        let tile = null, glyph = null
        for (let i = 0; i < badge.children.length; ++i) {
            const c = badge.children[i]
            if (c.colors !== undefined) tile = c
            if (c.name !== undefined) glyph = c
        }
        fuzzyCompare(tile.radius, 14.56, 1e-9)
        compare(glyph.font.pixelSize, 23)  // 0.45 x 52 = 23.4
        compare(glyph.text, Symbols.glyph("trash.fill"))
    }

    function test_primaryButtonShrinksWhilePressed() {
        const button = createTemporaryObject(primaryComponent, testCase, { x: 50, y: 50 })
        compare(button.scale, 1)
        mousePress(button)
        tryCompare(button, "scale", 0.96, 2000)
        mouseRelease(button)
        tryCompare(button, "scale", 1, 2000)
    }

    // The shadow tightens on the scale's spring rather than jumping.
    function test_primaryButtonShadowSpringsWithThePress() {
        const button = createTemporaryObject(primaryComponent, testCase, { x: 50, y: 50 })
        const shadow = button.shadow
        compare(shadow.blur, 14)
        compare(shadow.offsetY, 6)
        mousePress(button)
        verify(shadow.blur > 4 && shadow.offsetY > 2, "blur " + shadow.blur + ", offset " + shadow.offsetY)
        tryVerify(() => shadow.blur > 4 && shadow.blur < 14, 1000, "blur in between")
        tryCompare(shadow, "blur", 4, 2000)
        tryCompare(shadow, "offsetY", 2, 2000)
        compare(button.scale, 0.96)
        mouseRelease(button)
        verify(shadow.blur < 14, "blur " + shadow.blur)
        tryCompare(shadow, "blur", 14, 2000)
        tryCompare(shadow, "offsetY", 6, 2000)
    }

    Component { id: plainComponent; PlainButton {} }
    Component { id: prominentComponent; ProminentButton { text: "Review" } }

    // A label shorter than the minimum width stands in the middle of it.
    function test_aShortPlainLabelIsCentred_data() {
        return [
            { tag: "Quit", text: "Quit", symbol: "" },
            { tag: "with a symbol", text: "Go", symbol: "trash" },
            { tag: "wider than the minimum", text: "Show in File Manager", symbol: "" }
        ]
    }
    function test_aShortPlainLabelIsCentred(data) {
        const button = createTemporaryObject(plainComponent, testCase, { text: data.text, symbol: data.symbol })
        waitForRendering(button)
        const label = button.contentItem.children[0]
        const left = label.mapToItem(button, 0, 0).x
        const right = button.width - (left + label.width)
        verify(Math.abs(left - right) <= 1, data.text + ": " + left + " px on the left, " + right + " on the right")
        verify(left >= button.leftPadding - 0.5)
    }

    // Tab shows where the keyboard is; a click does not.
    function test_keyboardFocusIsMarked_data() {
        return [
            { tag: "plain", component: plainComponent },
            { tag: "primary", component: primaryComponent },
            { tag: "prominent", component: prominentComponent }
        ]
    }
    function test_keyboardFocusIsMarked(data) {
        const button = createTemporaryObject(data.component, testCase, { text: "Quit" })
        const ring = findChild(button, "focusRing")
        verify(ring, "a focus mark")
        verify(!ring.visible)
        button.forceActiveFocus(Qt.TabFocusReason)
        verify(button.activeFocus)
        verify(ring.visible)
        verify(ring.width > button.width && ring.height > button.height)
        button.focus = false
        verify(!ring.visible)
        mouseClick(button)
        verify(!ring.visible)
    }
}
