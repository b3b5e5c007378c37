import QtQuick
import Kelvo

// A one-pixel rule across a sheet, between its header, list and footer.
Rectangle {
    implicitHeight: 1
    color: Theme.separator
}
