import QtQuick
import QtQuick.Layouts
import Kelvo

// `ConfirmView`, the review-before-cleaning sheet: the open plan section by
// section, every entry ticked when it first appears. Ticks live here only
// (AppModel's selection is never read or changed); an entry is ticked by its
// path's group, so a path listed in two sections ticks in both. "Cancel"
// (Escape) closes; "Move to Trash" (Return) hands the ticked entries to the
// clean-up, which closes the sheet.
FocusScope {
    id: sheet
    required property string planId

    // The plan as it was opened; the sheet never changes it.
    property var sections: []
    // group -> true while ticked; `revision` moves on each change so the
    // totals below are worked out again.
    property var ticks: ({})
    property int revision: 0
    property bool loaded: false

    readonly property int allCount: entries.count
    readonly property var chosen: chosenTotals(revision)
    readonly property alias entries: entries
    readonly property alias preview: preview
    readonly property alias list: list

    implicitWidth: 820
    implicitHeight: 600
    focus: true

    function isTicked(group: int): bool {
        return ticks[group] === true
    }
    function setTicked(group: int, value: bool) {
        const next = ticks
        if (value) next[group] = true
        else delete next[group]
        ticks = next
        ++revision
    }
    function chosenTotals(rev: int): var {
        let count = 0
        let size = 0
        for (let i = 0; i < entries.count; ++i) {
            const e = entries.get(i)
            if (ticks[e.group] === true) {
                ++count
                size += e.size
            }
        }
        return { count: count, size: size }
    }
    function confirm() {
        if (chosen.count === 0) return
        const picked = []
        for (let i = 0; i < entries.count; ++i) {
            const e = entries.get(i)
            if (ticks[e.group] === true) picked.push(e.index)
        }
        AppModel.confirmOpenPlan(picked)
    }

    // The one-time ticking of every entry, when the sheet first appears.
    Component.onCompleted: {
        sections = AppModel.planSections
        for (let s = 0; s < sections.length; ++s)
            for (const e of sections[s].entries)
                entries.append({ section: String(s), index: e.index, group: e.group, name: e.name, location: e.path,
                                 size: e.size, rating: e.rating, note: e.note, icon: e.icon, genericIcon: e.genericIcon })
        if (!loaded) {
            const all = {}
            for (let i = 0; i < entries.count; ++i) all[entries.get(i).group] = true
            ticks = all
            loaded = true
            ++revision
        }
    }

    Keys.onReturnPressed: confirm()
    Keys.onEnterPressed: confirm()

    ListModel { id: entries }
    FilePreview { id: preview }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            spacing: 4
            Text {
                objectName: "heading"
                text: "Review before cleaning"
                font.pixelSize: Theme.title2
                font.weight: Font.Bold
                color: Theme.primary
            }
            Text {
                objectName: "summary"
                Layout.fillWidth: true
                text: "These " + sheet.allCount + " items will be moved to the Trash. Nothing is permanently deleted, and you can restore them from History. Uncheck anything you want to keep."
                font.pixelSize: Theme.callout
                color: Theme.secondary
                wrapMode: Text.WordWrap
            }
        }

        SheetDivider { Layout.fillWidth: true }

        SheetList {
            id: list
            objectName: "rows"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: entries
            section.property: "section"
            section.delegate: ReviewSectionHeader {
                required property string section
                width: ListView.view.width - 24
                x: 12
                readonly property var plan: sheet.sections[Number(section)]
                symbol: plan ? plan.symbol : ""
                title: plan ? plan.title : ""
                size: plan ? plan.size : 0
            }
            delegate: FileRow {
                required property var model
                width: ListView.view.width - 24
                x: 12
                name: model.name
                location: model.location
                note: model.note
                rating: model.rating
                size: model.size
                ticked: sheet.revision >= 0 && sheet.isTicked(model.group)
                icon: model.icon
                genericIcon: model.genericIcon
                onToggled: (value) => sheet.setTicked(model.group, value)
                onPreviewRequested: preview.showPlanEntry(AppModel, model.index)
                onRevealRequested: FileActions.revealPlanEntry(AppModel, model.index)
            }
        }

        SheetDivider { Layout.fillWidth: true }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 8
            PlainButton {
                objectName: "cancel"
                text: "Cancel"
                focusPolicy: Qt.NoFocus
                onClicked: AppModel.closeSheet()
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "count"
                text: sheet.chosen.count + " items \u00B7 " + Format.bytes(sheet.chosen.size)
                font.pixelSize: Theme.body
                color: Theme.secondary
            }
            SheetProminentButton {
                objectName: "moveToTrash"
                text: "Move to Trash"
                symbol: "trash"
                enabled: sheet.chosen.count > 0
                onClicked: sheet.confirm()
            }
        }
    }

    PreviewPanel {
        objectName: "previewPanel"
        anchors.fill: parent
        preview: preview
    }
}
