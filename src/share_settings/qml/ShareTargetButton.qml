import QtQuick
import Chengyutai.UiKit

// One target of the share panel: its round picture and its name under it.
Item {
    id: target

    property string artName
    property string label
    property real size: 50

    signal clicked

    width: size
    height: size + 30
    Accessible.role: Accessible.Button
    Accessible.name: label

    ArtImage {
        width: target.size
        height: target.size
        artName: target.artName
        opacity: tap.pressed ? 0.7 : 1
    }

    Text {
        x: -5
        y: target.size
        width: target.size + 10
        height: 30
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: target.label
        textFormat: Text.PlainText
        font: Theme.font(13)
        color: "black"
    }

    TapHandler {
        id: tap

        onTapped: target.clicked()
    }
}
