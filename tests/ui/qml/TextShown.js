.pragma library

// The text items below `root` (through visual children, so delegates count)
// whose text holds `marker`: how many show it, and a description of each one
// that reads its text as markup instead of showing it as it stands.
function scan(root, marker) {
    const out = { shown: 0, interpreted: [] }
    const walk = item => {
        if (!item) return
        if (typeof item.text === "string" && item.textFormat !== undefined && item.text.indexOf(marker) >= 0) {
            ++out.shown
            if (item.textFormat !== 0)  // Text.PlainText and TextEdit.PlainText
                out.interpreted.push((item.objectName || String(item)) + ": " + item.text)
        }
        for (let i = 0; i < item.children.length; ++i) walk(item.children[i])
    }
    walk(root)
    return out
}
