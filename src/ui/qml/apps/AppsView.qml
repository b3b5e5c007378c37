import QtQuick
import Kelvo

// The Applications screen, the uninstaller: the list of installed
// applications with their sizes and a search, a divider, and the detail pane
// of the chosen one with its leftovers and "Review & Uninstall…". Its state
// is a fresh AppsModel each time the screen is shown, so the listing and the
// measuring start over then.
Item {
    id: view
    objectName: "appsView"

    readonly property AppsModel apps: model
    readonly property alias listPane: listPane
    readonly property alias detailPane: detailPane

    AppsModel {
        id: model
        app: AppModel
        Component.onCompleted: load()
    }

    AppsListPane {
        id: listPane
        width: 400
        height: parent.height
        apps: model
    }
    Rectangle {
        id: divider
        x: listPane.width
        width: 1
        height: parent.height
        color: Theme.separator
    }
    AppDetailPane {
        id: detailPane
        x: divider.x + divider.width
        width: parent.width - x
        height: parent.height
        apps: model
    }
}
