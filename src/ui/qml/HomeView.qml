import QtQuick
import Kelvo

// The Smart Scan (Home) screen. Until its three phases are built it shows the
// storage ring and the category legend of the current breakdown.
Item {
    id: home

    Column {
        anchors.centerIn: parent
        spacing: 28
        StorageRing {
            objectName: "ring"
            anchors.horizontalCenter: parent.horizontalCenter
            breakdown: AppModel.breakdown
            size: 320
            scanning: AppModel.phaseName === "scanning"
        }
        CategoryLegend {
            anchors.horizontalCenter: parent.horizontalCenter
            breakdown: AppModel.breakdown
        }
    }
}
