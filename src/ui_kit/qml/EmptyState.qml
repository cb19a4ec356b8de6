import QtQuick
import Chengyutai.UiKit

// What a list shows when it has nothing: a picture and a line, centred.
Column {
    id: empty

    property string imageName: "ZREmptyList"
    property string text

    spacing: 14
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    ArtImage {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 150
        height: 120
        artName: empty.imageName
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, empty.width > 0 ? empty.width : implicitWidth)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: empty.text
        textFormat: Text.PlainText
        font: Theme.font(14)
        color: Theme.textSecondary
    }
}
