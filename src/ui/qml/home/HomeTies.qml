import QtQuick
import Kelvo

// `ns`, the tie namespace of the Home screen, owned by HomeView: where the
// tied elements ("ring" and "action") of the view shown stand, and the
// spring of the phase change under way. A new view's tie starts from the
// frame of the one it replaces.
QtObject {
    id: ties
    // The HomeView: frames are given in its coordinates.
    required property Item space
    // The spring of the phase change under way (response, damping fraction).
    property real response: 0.7
    property real dampingFraction: 0.84

    // The holders of the tied elements shown (see HomeTie).
    property Item ring: null
    property Item action: null

    function register(name: string, holder: Item) {
        if (name === "ring") ring = holder
        else if (name === "action") action = holder
    }
    function forget(holder: Item) {
        if (ring === holder) ring = null
        if (action === holder) action = null
    }
    // The current frame of the element called `name`; null when there is none.
    function frame(name: string): var {
        const holder = name === "ring" ? ring : name === "action" ? action : null
        if (!holder) return null
        const p = holder.mapToItem(space, 0, 0)
        return Qt.rect(p.x, p.y, holder.width, holder.height)
    }
}
