import QtQuick
import QtQuick.Templates as T
import Kelvo

// One tied element of the Home screen ("ring" or "action"): a slot that
// takes the content's natural size in its view's layout, and a holder that
// draws the content there. When the slot is made while another view's
// element of the same name is shown, the holder starts at that element's
// frame and glides, moving and resizing, to the slot with HomeView's spring;
// while it moves, presses count where it is going.
Item {
    id: tie
    // The namespace of the HomeView whose ties this one joins.
    required property HomeTies ns
    required property string name
    // The content's natural size, which the slot takes in the layout.
    property real naturalWidth: 0
    property real naturalHeight: 0
    default property alias content: holder.data
    // The button inside, if any: it is pressed through the slot while gliding.
    property T.Button button: null
    readonly property alias holder: holder

    // The frame the glide starts from (in ns's coordinates); null: none.
    property var from: null
    // 0 at the old frame, 1 at the slot; springs from 0 to 1.
    property real t: 1
    readonly property bool gliding: glide.running

    implicitWidth: naturalWidth
    implicitHeight: naturalHeight

    // Where the slot lies in ns. Summed up the parent chain (the views are
    // neither scaled nor rotated) rather than mapped, so that a binding
    // reading it follows every move of the slot or of what holds it: the
    // layout places a new view only after it is made.
    function positionIn(target: Item): point {
        let x = 0
        let y = 0
        for (let item = tie; item && item !== target; item = item.parent) {
            x += item.x
            y += item.y
        }
        return Qt.point(x, y)
    }
    // How far the holder still is from the slot at the glide's start.
    function offset(): point {
        if (!from || !ns) return Qt.point(0, 0)
        const at = positionIn(ns.space)
        return Qt.point(from.x - at.x, from.y - at.y)
    }

    Item {
        id: holder
        x: tie.from ? (1 - tie.t) * tie.offset().x : 0
        y: tie.from ? (1 - tie.t) * tie.offset().y : 0
        width: tie.from ? tie.width + (1 - tie.t) * (tie.from.width - tie.width) : tie.width
        height: tie.from ? tie.height + (1 - tie.t) * (tie.from.height - tie.height) : tie.height
    }

    // While it moves, presses are taken where the element is going, not
    // where it is drawn: the second press of a double click on "Smart Scan"
    // then falls on nothing rather than on the "Cancel" gliding out of it,
    // and a press on the slot reaches the element at once.
    MouseArea {
        objectName: "glideShield"
        x: holder.x
        y: holder.y
        width: holder.width
        height: holder.height
        z: 1
        enabled: tie.gliding
        acceptedButtons: Qt.AllButtons
    }
    MouseArea {
        objectName: "glideTarget"
        anchors.fill: parent
        z: 2
        enabled: tie.gliding && tie.button !== null && tie.button.enabled
        onClicked: tie.button.clicked()
    }

    SpringAnimation {
        id: glide
        target: tie
        property: "t"
        to: 1
        spring: Theme.spring(tie.ns.response)
        damping: Theme.damping(tie.ns.response, tie.ns.dampingFraction)
        epsilon: 0.0005
        onStopped: {
            tie.t = 1
            tie.from = null
        }
    }

    Component.onCompleted: {
        const start = ns.frame(name)
        ns.register(name, holder)
        if (!start) return
        from = start
        t = 0
        glide.start()
    }
    Component.onDestruction: ns.forget(holder)
}
