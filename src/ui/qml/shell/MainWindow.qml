import QtQuick
import QtQuick.Window
import Kelvo

// The main window "main": the navigation shell, 1080 by 740 at first and
// never smaller than 980 by 660. KelvoApp shows it.
Window {
    objectName: "main"
    title: "Kelvo"
    width: 1080
    height: 740
    minimumWidth: 980
    minimumHeight: 660
    color: Theme.window

    ContentView {
        anchors.fill: parent
    }
}
