import QtQuick
import Chengyutai.UiKit

// One figure of the end screen: the number above its title.
Column {
    id: item

    property var figure: null
    property bool main: false

    width: Math.max(74, value.implicitWidth)
    spacing: 4

    Text {
        id: value

        anchors.horizontalCenter: parent.horizontalCenter
        color: item.main ? "#ff6826" : "white"
        font.family: Theme.fontFamily
        font.pixelSize: item.main ? 32 : 17
        text: item.figure ? item.figure.value : ""
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        color: "#73ffffff"
        font.family: Theme.fontFamily
        font.pixelSize: 12
        text: item.figure ? item.figure.title : ""
    }
}
