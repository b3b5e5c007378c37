import QtQuick
import QtTest
import Kelvo
import KelvoTest

// How Kelvo Works: the six blocks in order, wrapping in a narrow window with
// nothing cut off, and on the linux profile texts that are true here.
TestCase {
    id: testCase
    name: "Safety"
    when: windowShown
    visible: true
    width: 1080
    height: 740

    Component {
        id: page
        SafetyView {}
    }

    function init() {
        TestSupport.reset()
    }
    function cleanup() {
        TestSupport.reset()
    }

    function pageOfWidth(w) {
        const view = createTemporaryObject(page, testCase, { width: w, height: 520 })
        waitForRendering(view)
        return view
    }
    function blocksOf(view) {
        const out = []
        for (let i = 0; i < view.blocks.count; ++i) out.push(view.blocks.itemAt(i))
        return out
    }
    function checkWhole(text, card, what) {
        verify(!text.truncated, what)
        compare(text.height, text.implicitHeight, what)
        const box = text.mapToItem(card, 0, 0, text.width, text.height)
        verify(box.y >= 0 && box.y + box.height <= card.height - 20 + 0.5, what + ": inside its card")
        verify(box.x >= 0 && box.x + box.width <= card.width - 20 + 0.5, what + ": inside its card")
    }

    function test_sixBlocksInOrderWithTheirSymbolsAndColours() {
        const blocks = blocksOf(pageOfWidth(760))
        const want = [
            ["lock.shield.fill", "green", "Private by design"],
            ["trash.fill", "orange", "Trash only"],
            ["hand.raised.fill", "red", "Places it will not touch"],
            ["eye.fill", "purple", "Ratings are suggestions"],
            ["moon.zzz.fill", "blue", "Nothing in the background"],
            // No such permission here: named as onboarding names it.
            ["externaldrive.fill", "teal", "File access"]
        ]
        compare(blocks.length, want.length)
        for (let i = 0; i < want.length; ++i) {
            compare(blocks[i].symbol, want[i][0])
            verify(Symbols.has(blocks[i].symbol), blocks[i].symbol)
            verify(Qt.colorEqual(blocks[i].tint, Theme.named(want[i][1])), want[i][2])
            compare(blocks[i].titleItem.text, want[i][2])
            // One below the other, each as wide as the column.
            if (i > 0) verify(blocks[i].y >= blocks[i - 1].y + blocks[i - 1].height + 16 - 0.5, want[i][2])
            compare(blocks[i].width, blocks[0].width)
        }
    }

    function test_narrowWindowWrapsEveryTextAndCutsNothing() {
        const wide = blocksOf(pageOfWidth(900))
        const narrowView = pageOfWidth(340)
        const narrow = blocksOf(narrowView)
        for (let i = 0; i < narrow.length; ++i) {
            const what = narrow[i].title
            checkWhole(narrow[i].titleItem, narrow[i], what + " title")
            checkWhole(narrow[i].textItem, narrow[i], what + " text")
            verify(narrow[i].textItem.lineCount > wide[i].textItem.lineCount, what)
            verify(narrow[i].height > wide[i].height, what)
        }
        const header = findChild(narrowView, "header")
        for (let j = 0; j < header.children.length; ++j) verify(!header.children[j].truncated)
        // The page scrolls down to the last block.
        const flick = narrowView.flick
        verify(flick.contentHeight > flick.height)
        const last = narrow[narrow.length - 1]
        compare(flick.contentHeight, last.mapToItem(flick.contentItem, 0, 0).y + last.height + 28)
    }

    function test_linuxTextsSayWhatKelvoDoesHere() {
        const blocks = blocksOf(pageOfWidth(760))
        for (const block of blocks)
            for (const word of ["Mac", "macOS", "Finder", "Quick Look", "Application Support", "/System", "iCloud",
                                "Photos library", "menu bar", "Move to Trash"])
                verify(block.textItem.text.indexOf(word) < 0, block.title + ": " + word)
        verify(blocks[0].textItem.text.indexOf("a small file in ~/.local/share/Kelvo that") >= 0, blocks[0].textItem.text)
        verify(blocks[1].textItem.text.indexOf("freedesktop Trash") >= 0, blocks[1].textItem.text)
        verify(blocks[1].textItem.text.indexOf("a preview inside Kelvo") >= 0, blocks[1].textItem.text)
        for (const place of ["/usr", "~/.ssh", "~/.gnupg", "~/.local/share/keyrings", "~/.password-store"])
            verify(blocks[2].textItem.text.indexOf(place) >= 0, place)
        verify(blocks[4].textItem.text.indexOf("The tray icon") >= 0, blocks[4].textItem.text)
        for (const block of blocks) verify(block.titleItem.text.indexOf("Full Disk Access") < 0, block.title)
    }

    function test_theMacProfileKeepsTheDesignedTitle() {
        TestSupport.useProfile("mac")
        const blocks = blocksOf(pageOfWidth(760))
        compare(blocks[5].titleItem.text, "Full Disk Access")
        TestSupport.useProfile("linux")
    }
}
