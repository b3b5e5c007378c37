pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kelvo

// The Applications screen's list pane: the header, the search field, a small
// progress indicator until the listing is published, and one row per
// application that matches the search. Choosing a row selects its application.
Item {
    id: pane
    required property AppsModel apps

    readonly property alias search: search
    readonly property alias list: list

    Column {
        id: top
        x: 20
        y: 20
        width: pane.width - 40
        spacing: 10

        ScreenHeader {
            width: parent.width
            title: "Applications"
            subtitle: "Uninstall an app with its leftovers."
        }
        T.TextField {
            id: search
            objectName: "search"
            width: parent.width
            implicitHeight: 28
            leftPadding: 8
            rightPadding: 8
            verticalAlignment: TextInput.AlignVCenter
            font.pixelSize: Theme.body
            color: Theme.primary
            selectionColor: Theme.alpha(Theme.blue, 0.35)
            selectedTextColor: Theme.primary
            placeholderText: "Search apps"
            placeholderTextColor: Theme.tertiary
            text: pane.apps.search
            onTextEdited: pane.apps.search = text
            Text {
                objectName: "placeholder"
                x: search.leftPadding
                anchors.verticalCenter: parent.verticalCenter
                visible: search.text === "" && !search.preeditText
                text: search.placeholderText
                font: search.font
                color: search.placeholderTextColor
            }
            background: Rectangle {
                radius: 6
                color: Theme.control
                border.width: 1
                border.color: search.activeFocus ? Theme.alpha(Theme.blue, 0.7) : Theme.alpha(Theme.primary, 0.15)
            }
        }
        ScanSpinner {
            objectName: "loading"
            visible: pane.apps.loading
            size: 14
            color: Theme.secondary
        }
    }

    Item {
        x: 20
        y: top.y + top.height + 10
        width: pane.width - 40
        height: pane.height - y - 20
        CardStyle { anchors.fill: parent; radius: 12 }

        ListView {
            id: list
            objectName: "appList"
            anchors.fill: parent
            anchors.margins: 6
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: pane.apps
            currentIndex: pane.apps.selectedRow
            delegate: AppRow {
                required property int index
                required property string name
                required property string bundleID
                required property real size
                required property bool sizeKnown
                required property var icon
                required property bool selected
                width: list.width
                appName: name
                identifier: bundleID
                bytes: size
                measured: sizeKnown
                iconData: icon
                chosen: selected
                onClicked: pane.apps.select(index)
            }
        }
    }
}
