import QtQuick
import QtQuick.Layouts
import Kelvo

// The finding sheet: every file of one finding of the last scan, ticked
// straight in AppModel's selection (so a tick here counts everywhere), with
// "Select Safe", "Select All", "Select None" and "Review & Clean…". It keeps
// no copy of the finding: a finding that goes turns it into "Nothing left
// here.". Closing keeps what was chosen.
FocusScope {
    id: sheet
    required property string findingId

    readonly property alias items: items
    readonly property alias preview: preview
    readonly property alias list: list

    implicitWidth: 800
    implicitHeight: 560
    focus: true

    FindingItemsModel {
        id: items
        app: AppModel
        findingId: sheet.findingId
    }
    FilePreview {
        id: preview
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: items.exists

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            spacing: 14
            IconBadge {
                symbol: items.symbol
                size: 52
                readonly property color tint: Categories.color(items.category)
                gradient: [Theme.alpha(tint, 0.7), tint]
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                RowLayout {
                    spacing: 8
                    Text {
                        objectName: "sheetTitle"
                        text: items.title
                        font.pixelSize: Theme.title2
                        font.weight: Font.Bold
                        color: Theme.primary
                    }
                    RatingChip {
                        objectName: "sheetRating"
                        rating: items.rating
                    }
                }
                Text {
                    objectName: "sheetReason"
                    Layout.fillWidth: true
                    text: Format.words(items.reason)
                    font.pixelSize: Theme.callout
                    color: Theme.secondary
                    wrapMode: Text.WordWrap
                }
            }
            PlainButton {
                objectName: "close"
                text: "Close"
                focusPolicy: Qt.NoFocus
                onClicked: AppModel.closeSheet()
            }
        }

        SheetDivider { Layout.fillWidth: true }

        SheetList {
            id: list
            objectName: "rows"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: items
            delegate: FileRow {
                required property int index
                required property var model
                width: ListView.view.width - 24
                x: 12
                name: model.name
                location: model.location
                note: model.note
                rating: model.rating
                size: model.size
                ticked: model.selected
                icon: model.icon
                genericIcon: model.genericIcon
                onToggled: (value) => AppModel.setItemSelected(sheet.findingId, index, value)
                onPreviewRequested: preview.showFindingItem(AppModel, sheet.findingId, index)
                onRevealRequested: FileActions.revealFindingItem(AppModel, sheet.findingId, index)
            }
        }

        SheetDivider { Layout.fillWidth: true }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 8
            PlainButton {
                objectName: "selectSafe"
                text: "Select Safe"
                focusPolicy: Qt.NoFocus
                onClicked: AppModel.selectSafe(sheet.findingId)
            }
            PlainButton {
                objectName: "selectAll"
                text: "Select All"
                focusPolicy: Qt.NoFocus
                onClicked: AppModel.selectAll(sheet.findingId)
            }
            PlainButton {
                objectName: "selectNone"
                text: "Select None"
                focusPolicy: Qt.NoFocus
                onClicked: AppModel.selectNone(sheet.findingId)
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "count"
                text: items.selectedCount + " selected \u00B7 " + Format.bytes(items.selectedSize)
                font.pixelSize: Theme.body
                color: Theme.secondary
            }
            SheetProminentButton {
                objectName: "reviewClean"
                text: "Review & Clean\u2026"
                enabled: AppModel.selectionCount > 0
                onClicked: AppModel.openPlan()
            }
        }
    }

    // The finding is gone (cleaned up, or a new scan without it).
    Column {
        objectName: "empty"
        visible: !items.exists
        anchors.centerIn: parent
        spacing: 0
        Text {
            objectName: "emptyText"
            anchors.horizontalCenter: parent.horizontalCenter
            padding: 40
            text: "Nothing left here."
            font.pixelSize: Theme.title3
            color: Theme.secondary
        }
        PlainButton {
            objectName: "emptyClose"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Close"
            focusPolicy: Qt.NoFocus
            onClicked: AppModel.closeSheet()
        }
        Item { width: 1; height: 30 }
    }

    PreviewPanel {
        objectName: "previewPanel"
        anchors.fill: parent
        preview: preview
    }
}
