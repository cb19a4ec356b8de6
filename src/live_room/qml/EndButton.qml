import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// A wide translucent button of the end screen.
Button {
    id: button

    width: 243
    height: 44
    Accessible.name: text
    background: Rectangle {
        radius: 22
        color: button.pressed ? "#66ffffff" : "#99ffffff"
    }
    contentItem: Text {
        text: button.text
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: 15
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
