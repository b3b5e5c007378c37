import QtQuick
import Kelvo

// An application's icon: the one its bundle or image holds when it can be
// read, else the theme's generic application icon.
Item {
    id: view
    // The icon's bytes as the model gives them; empty when none was read.
    property var image

    AppIcon {
        id: own
        anchors.fill: parent
        bytes: view.image === undefined || view.image === null ? "" : view.image
    }
    FileIcon {
        anchors.fill: parent
        visible: !own.valid
        name: "application-x-executable"
    }
}
