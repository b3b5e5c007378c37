import QtQuick
import QtQuick.Templates as T
import Kelvo

// Where the keyboard is: a ring in the accent colour just outside a button's
// shape, shown while the button has focus that came from the keyboard (Tab),
// not from a click. Placed in the button's background, which it fills.
Rectangle {
    required property T.Control control
    // The corner radius of the shape it rings.
    property real shapeRadius: 6

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -3
    radius: shapeRadius + 3
    color: "transparent"
    border.width: 2
    border.color: Theme.alpha(Theme.blue, 0.75)
    visible: control.visualFocus
}
