import QtQuick
import QtQuick.Templates as T
import Kelvo

// Presents AppModel's sheet over the window: the finding sheet for "f-" +
// a finding's identity, the review sheet for "p-" + a plan's. A different
// identity replaces the sheet; closing it (Escape or the sheet's own buttons)
// clears AppModel's sheet and nothing more. A press on the dimmed window
// beside it does nothing: it must not throw away a review sheet's unticks.
Item {
    id: host
    readonly property string sheetId: AppModel.sheetId
    readonly property bool presented: popup.opened || popup.visible
    readonly property alias content: loader.item

    function present() {
        loader.active = false
        if (sheetId === "") {
            popup.close()
            return
        }
        if (sheetId.startsWith("p-"))
            loader.setSource(Qt.resolvedUrl("ConfirmView.qml"), { planId: sheetId.substring(2) })
        else
            loader.setSource(Qt.resolvedUrl("FindingDetailView.qml"), { findingId: sheetId.substring(2) })
        loader.active = true
        popup.open()
    }
    onSheetIdChanged: present()
    Component.onCompleted: present()

    T.Popup {
        id: popup
        parent: host
        anchors.centerIn: parent
        modal: true
        focus: true
        dim: true
        padding: 0
        // The sheet's own size (the review sheet is a little larger), within the window.
        width: Math.min(host.width - 40, loader.item ? loader.item.implicitWidth : 800)
        height: Math.min(host.height - 40, loader.item ? loader.item.implicitHeight : 560)
        closePolicy: T.Popup.CloseOnEscape
        onClosed: if (AppModel.sheetId !== "") AppModel.closeSheet()

        T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, Theme.dark ? 0.42 : 0.22) }
        background: Rectangle {
            radius: 14
            color: Theme.window
            border.width: 1
            border.color: Theme.separator
        }

        Loader {
            id: loader
            anchors.fill: parent
            active: false
            focus: true  // Return and the preview's keys reach the sheet
        }
    }

}
