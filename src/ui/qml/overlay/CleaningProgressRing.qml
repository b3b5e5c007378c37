import QtQuick
import Kelvo

// The clean-up's progress ring: a faint track, the arc of `progress` (0 to 1)
// from 12 o'clock clockwise in blue, purple and pink, and the "sparkles"
// symbol pulsing in the middle while `spin` is true.
Item {
    id: ring
    property real progress: 0
    property bool spin: false
    readonly property real lineWidth: 14
    // The arc shown; springs (0.5 s, 0.85) to every new progress.
    property real shown: progress
    Behavior on shown { SpringAnimation { spring: Theme.spring(0.5); damping: Theme.damping(0.5, 0.85); epsilon: 0.001 } }

    implicitWidth: 150
    implicitHeight: 150

    onShownChanged: arc.requestPaint()

    Canvas {
        id: arc
        anchors.fill: parent
        readonly property color track: Theme.alpha(Theme.primary, 0.08)
        onTrackChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = (Math.min(width, height) - ring.lineWidth) / 2
            const cx = width / 2
            const cy = height / 2
            ctx.lineWidth = ring.lineWidth
            ctx.strokeStyle = track
            ctx.beginPath()
            ctx.arc(cx, cy, r, 0, 2 * Math.PI)
            ctx.stroke()
            const p = Math.max(0, Math.min(1, ring.shown))
            if (p <= 0) return
            const g = ctx.createLinearGradient(0, 0, width, height)
            g.addColorStop(0, Theme.blue)
            g.addColorStop(0.5, Theme.purple)
            g.addColorStop(1, Theme.pink)
            ctx.strokeStyle = g
            ctx.lineCap = "round"
            ctx.beginPath()
            ctx.arc(cx, cy, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * p)
            ctx.stroke()
        }
    }

    GradientSymbol {
        id: sparkles
        anchors.centerIn: parent
        width: 64
        height: 64
        symbol: "sparkles"
        pixelSize: 44
        color: Theme.blue
        SequentialAnimation on scale {
            running: ring.spin
            loops: Animation.Infinite
            NumberAnimation { from: 0.92; to: 1.12; duration: 800; easing.type: Easing.InOutQuad }
            NumberAnimation { from: 1.12; to: 0.92; duration: 800; easing.type: Easing.InOutQuad }
        }
    }
}
