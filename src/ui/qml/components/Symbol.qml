import QtQuick
import Kelvo

// One system symbol, drawn as a glyph of the icon font.
Text {
    property string name
    property int size: Theme.body

    text: Symbols.glyph(name)
    font.family: Symbols.fontFamily
    font.pixelSize: size
    color: Theme.primary
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignHCenter
}
