import QtQuick
import Kelvo

// `StorageRing`: the disk as a ring. Each category takes an arc in proportion
// to its share, clockwise from 12 o'clock with small gaps; a faint track shows
// the rest; the centre shows the free space. The arcs grow from 12 o'clock
// when the ring comes on screen, glide when the measured categories change,
// and a bright arc turns over them while `scanning`.
Item {
    id: ring
    // total, free and per category bytes: an AppModel.breakdown, or any object
    // with `total`, `free` and `categories` ([{category, bytes}]).
    property var breakdown: ({ total: 0, free: 0, categories: [] })
    property real size: 320
    property bool scanning: false
    // View-local: 0 when the ring is made, springs to 1 just after.
    property real reveal: 0

    readonly property real thickness: 0.115 * size
    readonly property alias canvas: canvas
    readonly property alias freeText: freeText
    readonly property alias totalText: totalText

    // The shares shown, in ring order; they glide when the category sum changes.
    property real fApps: 0
    property real fPhotos: 0
    property real fMedia: 0
    property real fDocuments: 0
    property real fDeveloper: 0
    property real fSystem: 0
    property real fCaches: 0
    property real shownFree: 0
    property bool glide: false
    property real lastCategorySum: -1

    implicitWidth: size
    implicitHeight: size

    function bytesOf(category: string): real {
        const cats = breakdown && breakdown.categories ? breakdown.categories : []
        for (let i = 0; i < cats.length; ++i)
            if (cats[i].category === category) return cats[i].bytes
        return 0
    }

    function apply() {
        const total = breakdown ? breakdown.total : 0
        const d = total < 1 ? 1 : total
        let sum = 0
        const all = Categories.all
        for (let i = 0; i < all.length; ++i) sum += bytesOf(all[i])
        // Only a change of what the categories hold glides; the first values,
        // and a change of the total or free space alone, are set at once.
        glide = lastCategorySum >= 0 && sum !== lastCategorySum
        lastCategorySum = sum
        fApps = bytesOf("apps") / d
        fPhotos = bytesOf("photos") / d
        fMedia = bytesOf("media") / d
        fDocuments = bytesOf("documents") / d
        fDeveloper = bytesOf("developer") / d
        fSystem = bytesOf("system") / d
        fCaches = bytesOf("caches") / d
        shownFree = breakdown ? breakdown.free : 0
    }

    onBreakdownChanged: apply()
    Component.onCompleted: {
        apply()
        revealDelay.start()
    }

    Behavior on fApps { enabled: ring.glide; SpringAnimation { spring: Theme.spring(1.0); damping: Theme.damping(1.0, 0.85); epsilon: 0.0002 } }
    Behavior on fPhotos { enabled: ring.glide; SpringAnimation { spring: Theme.spring(1.0); damping: Theme.damping(1.0, 0.85); epsilon: 0.0002 } }
    Behavior on fMedia { enabled: ring.glide; SpringAnimation { spring: Theme.spring(1.0); damping: Theme.damping(1.0, 0.85); epsilon: 0.0002 } }
    Behavior on fDocuments { enabled: ring.glide; SpringAnimation { spring: Theme.spring(1.0); damping: Theme.damping(1.0, 0.85); epsilon: 0.0002 } }
    Behavior on fDeveloper { enabled: ring.glide; SpringAnimation { spring: Theme.spring(1.0); damping: Theme.damping(1.0, 0.85); epsilon: 0.0002 } }
    Behavior on fSystem { enabled: ring.glide; SpringAnimation { spring: Theme.spring(1.0); damping: Theme.damping(1.0, 0.85); epsilon: 0.0002 } }
    Behavior on fCaches { enabled: ring.glide; SpringAnimation { spring: Theme.spring(1.0); damping: Theme.damping(1.0, 0.85); epsilon: 0.0002 } }
    // The free-space number counts to its new value with the arcs.
    Behavior on shownFree { enabled: ring.glide; SpringAnimation { spring: Theme.spring(1.0); damping: Theme.damping(1.0, 0.85); epsilon: 1000 } }
    Behavior on reveal { SpringAnimation { spring: Theme.spring(1.4); damping: Theme.damping(1.4, 0.8); epsilon: 0.0005 } }

    Timer {
        id: revealDelay
        interval: 100
        onTriggered: ring.reveal = 1
    }

    RingCanvas {
        id: canvas
        anchors.fill: parent
        lineWidth: ring.thickness
        reveal: ring.reveal
        trackColor: Theme.alpha(Theme.primary, 0.07)
        fractions: [ring.fApps, ring.fPhotos, ring.fMedia, ring.fDocuments, ring.fDeveloper, ring.fSystem, ring.fCaches]
    }

    ScanArc {
        id: scanArc
        objectName: "scanArc"
        anchors.fill: parent
        visible: ring.scanning
        lineWidth: ring.thickness
    }
    FrameAnimation {
        running: ring.scanning && ring.visible
        onTriggered: scanArc.update()
    }

    Column {
        anchors.centerIn: parent
        spacing: 0.01 * ring.size
        Text {
            id: freeText
            font.family: Theme.displayFamily
            anchors.horizontalCenter: parent.horizontalCenter
            text: Format.bytes(Math.round(ring.shownFree))
            font.pixelSize: Math.round(0.16 * ring.size)
            font.weight: Font.DemiBold
            color: Theme.primary
        }
        Text {
            id: totalText
            anchors.horizontalCenter: parent.horizontalCenter
            text: "free of " + Format.bytes(ring.breakdown ? ring.breakdown.total : 0)
            font.pixelSize: Math.max(11, Math.round(0.055 * ring.size))
            color: Theme.secondary
        }
    }
}
