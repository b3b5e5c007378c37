pragma Singleton
import QtQuick
import Kelvo

// Colours, type sizes and springs shared by every view, in light and dark.
// The standard colours are the usual system hues, a little brighter in dark.
QtObject {
    readonly property bool dark: Appearance.dark

    readonly property color blue: dark ? "#0A84FF" : "#007AFF"
    readonly property color purple: dark ? "#BF5AF2" : "#AF52DE"
    readonly property color pink: dark ? "#FF375F" : "#FF2D55"
    readonly property color orange: dark ? "#FF9F0A" : "#FF9500"
    readonly property color teal: dark ? "#40C8E0" : "#30B0C7"
    readonly property color indigo: dark ? "#5E5CE6" : "#5856D6"
    readonly property color red: dark ? "#FF453A" : "#FF3B30"
    readonly property color green: dark ? "#30D158" : "#34C759"
    readonly property color mint: dark ? "#63E6E2" : "#00C7BE"

    readonly property color window: dark ? "#1B1B1E" : "#F3F3F6"
    readonly property color sidebar: dark ? "#242428" : "#E8E8ED"
    readonly property color separator: dark ? Qt.rgba(1, 1, 1, 0.09) : Qt.rgba(0, 0, 0, 0.09)
    readonly property color primary: dark ? "#F5F5F7" : "#1D1D1F"
    readonly property color secondary: dark ? Qt.rgba(0.92, 0.92, 0.96, 0.62) : Qt.rgba(0.24, 0.24, 0.27, 0.66)
    readonly property color tertiary: dark ? Qt.rgba(0.92, 0.92, 0.96, 0.32) : Qt.rgba(0.24, 0.24, 0.27, 0.34)
    // The cards' translucent "material".
    readonly property color material: dark ? Qt.rgba(0.19, 0.19, 0.21, 0.78) : Qt.rgba(1, 1, 1, 0.74)
    readonly property color control: dark ? "#3A3A3F" : "#FFFFFF"
    readonly property color controlPressed: dark ? "#48484E" : "#EBEBEF"

    // One of the standard colours by name ("blue", "pink", ...).
    function named(name: string): color {
        switch (name) {
        case "blue": return blue
        case "purple": return purple
        case "pink": return pink
        case "orange": return orange
        case "teal": return teal
        case "indigo": return indigo
        case "red": return red
        case "green": return green
        case "mint": return mint
        }
        return blue
    }

    function alpha(c: color, a: real): color {
        return Qt.rgba(c.r, c.g, c.b, a)
    }

    // Large numbers and titles: Inter Display when installed (drawn for big
    // sizes, a little tighter), else the application's font.
    readonly property string displayFamily: Typefaces.display
    // Sizes in lists and other figures that stand in columns: digits of one
    // width, so the numbers line up and do not shift as they change.
    readonly property string figuresFamily: Typefaces.figures

    // Type sizes in pixels, after the platform's text styles.
    readonly property int caption2: 10
    readonly property int caption: 11
    readonly property int callout: 12
    readonly property int body: 13
    readonly property int headline: 13
    readonly property int title3: 15
    readonly property int title2: 17

    // A spring of response `r` seconds and damping fraction `z` as the
    // parameters of a SpringAnimation (mass 1).
    function spring(r: real): real {
        return 0.016 * Math.pow(2 * Math.PI / r, 2)
    }
    function damping(r: real, z: real): real {
        return 0.016 * 4 * Math.PI * z / r
    }
}
