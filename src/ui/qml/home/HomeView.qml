import QtQuick
import Kelvo

// `HomeView`: the Smart Scan screen, one of three views after AppModel's
// phase: IdleHome, ScanningHome or ResultsHome, inside a margin of 28. On a
// phase change the new view fades in and the old one fades out with the
// spring of the operation that changed the phase, while the two tied
// elements, "ring" and "action", glide from their old frame to the new one
// (see HomeTie). The view keeps no state of its own besides that tie.
Item {
    id: home
    readonly property string phase: AppModel.phaseName
    // The frame of the phase view shown, and the view itself.
    property PhaseFrame current: null
    readonly property Item currentView: current ? current.item : null
    // The tie namespace, handed to every phase view.
    readonly property HomeTies ns: HomeTies { space: home }

    // The springs of the operations that change the phase.
    function springOf(from: string, to: string): var {
        if (to === "scanning") return { response: 0.7, damping: 0.82 }        // startScan
        if (from === "scanning" && to === "idle") return { response: 0.6, damping: 0.85 }  // cancelled
        if (from === "scanning" && to === "results") return { response: 0.8, damping: 0.84 }
        return { response: 0.7, damping: 0.84 }  // "Scan again", "Show last results"
    }

    component PhaseFrame: Item {
        id: frame
        property string phase
        property HomeTies ns
        property Component content
        // The phase view, made with the frame and handed the namespace.
        property Item item: null
        readonly property bool leaving: fadeOut.running

        objectName: "phase-" + phase
        anchors.fill: parent

        Component.onCompleted: {
            const view = content.createObject(frame, { ns: ns }) as Item
            view.width = Qt.binding(() => frame.width)
            view.height = Qt.binding(() => frame.height)
            item = view
        }
        SpringAnimation {
            id: fadeIn
            target: frame
            property: "opacity"
            to: 1
            spring: Theme.spring(frame.ns.response)
            damping: Theme.damping(frame.ns.response, frame.ns.dampingFraction)
            epsilon: 0.002
        }
        SpringAnimation {
            id: fadeOut
            target: frame
            property: "opacity"
            to: 0
            spring: Theme.spring(frame.ns.response)
            damping: Theme.damping(frame.ns.response, frame.ns.dampingFraction)
            epsilon: 0.002
            onStopped: frame.destroy()
        }
        function enter() {
            opacity = 0
            fadeIn.start()
        }
        function leave() {
            fadeIn.stop()
            fadeOut.start()
        }
    }

    function componentFor(p: string): Component {
        if (p === "scanning") return scanning
        if (p === "results") return results
        return idle
    }

    function show(animated: bool) {
        if (current && current.phase === phase) return
        const old = current
        if (old) {
            const s = springOf(old.phase, phase)
            ns.response = s.response
            ns.dampingFraction = s.damping
        }
        // Made while the old view still stands, so that its ties can be read.
        const frame = frameComponent.createObject(area, { phase: phase, ns: ns, content: componentFor(phase) })
        current = frame
        if (animated) frame.enter()
        if (old) old.leave()
    }

    onPhaseChanged: show(true)
    Component.onCompleted: show(false)

    Item {
        id: area
        anchors.fill: parent
        anchors.margins: 28
    }

    Component { id: frameComponent; PhaseFrame {} }
    Component { id: idle; IdleHome {} }
    Component { id: scanning; ScanningHome {} }
    Component { id: results; ResultsHome {} }
}
