import QtQuick
import QtQuick.Templates as T
import Kelvo

// The Predict screen: how fast the disk fills, learned from the stored
// snapshots. It keeps no state of its own: the forecast is AppModel's, made
// afresh whenever the snapshots change.
Item {
    id: view
    readonly property predictionValue prediction: AppModel.prediction

    readonly property alias flick: flick

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 56
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        T.ScrollBar.vertical: T.ScrollBar {
            id: bar
            policy: T.ScrollBar.AlwaysOn
            implicitWidth: 10
            padding: 2
            visible: bar.size < 1
            contentItem: Rectangle {
                implicitWidth: 6
                radius: 3
                color: Theme.alpha(Theme.primary, 0.28)
            }
        }

        Column {
            id: column
            x: 28
            y: 28
            width: flick.width - 56
            spacing: 20

            ScreenHeader {
                width: parent.width
                title: "Predict"
                subtitle: "How fast each kind of data is growing, learned from your past scans."
            }

            PredictVerdictCard {
                objectName: "verdictCard"
                width: parent.width
                prediction: view.prediction
            }

            PredictCategoryCard {
                objectName: "categoryCard"
                visible: view.prediction.enoughData && view.prediction.categories.length > 0
                width: parent.width
                rows: view.prediction.categories
            }

            Text {
                objectName: "footer"
                width: parent.width
                text: view.prediction.footer
                font.pixelSize: Theme.caption
                color: Theme.secondary
                wrapMode: Text.WordWrap
            }
        }
    }
}
