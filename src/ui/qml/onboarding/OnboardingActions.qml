import QtQuick
import Kelvo

// The onboarding page's action row. While Full Disk Access is missing: "Open
// Privacy Settings" and "I've enabled it" (which probes again, the only probe
// the page makes); once it is on, the green label in their place. Then the
// main button, which ends onboarding in either state.
Row {
    id: actions
    property bool granted: AppModel.fdaGranted
    // The main button was pressed.
    signal finish()

    spacing: 12

    // The two settings buttons never take the focus from the page on a
    // click, so Return keeps reaching the main action.
    PlainButton {
        objectName: "openSettings"
        visible: !actions.granted
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.TabFocus
        text: "Open Privacy Settings"
        onClicked: Actions.openPrivacySettings()
    }
    PlainButton {
        objectName: "recheck"
        visible: !actions.granted
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.TabFocus
        text: "I've enabled it"
        onClicked: AppModel.recheckFDA()
    }
    Row {
        objectName: "grantedLabel"
        visible: actions.granted
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
        Symbol {
            name: "checkmark.circle.fill"
            size: Theme.body
            color: Theme.green
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "grantedText"
            text: Format.words("Full Disk Access is on")
            font.pixelSize: Theme.body
            color: Theme.green
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    ProminentButton {
        objectName: "mainButton"
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.TabFocus
        text: actions.granted ? "Get Started" : "Continue without it"
        onClicked: actions.finish()
    }
}
