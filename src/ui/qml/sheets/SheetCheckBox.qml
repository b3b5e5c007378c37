import QtQuick
import QtQuick.Templates as T
import Kelvo

// The sheets' checkbox. It does not keep its own value: it shows `ticked`,
// which the caller binds to its store, and asks for the change through
// `toggled`, so the store stays the only truth.
T.AbstractButton {
    id: box
    property bool ticked: false
    signal toggled(bool ticked)

    implicitWidth: 16
    implicitHeight: 16
    focusPolicy: Qt.NoFocus
    onClicked: toggled(!ticked)

    background: Rectangle {
        radius: 4
        color: box.ticked ? Theme.blue : Theme.control
        border.width: box.ticked ? 0 : 1
        border.color: Theme.alpha(Theme.primary, Theme.dark ? 0.3 : 0.28)
        Symbol {
            anchors.centerIn: parent
            visible: box.ticked
            name: "checkmark"
            size: 12
            color: "white"
        }
    }
}
