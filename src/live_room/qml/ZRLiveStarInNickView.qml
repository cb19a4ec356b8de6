import QtQuick
import Chengyutai.UiKit
import Chengyutai.LiveRoom

// The line under an entrance: a rich user's level badge and "<nickname> 降临直播间", centred as a pair.
Row {
    id: line

    required property StarEntrance entrance

    spacing: 3

    ArtImage {
        objectName: "starEntranceBadge"
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 16
        fillMode: Image.PreserveAspectFit
        artName: line.entrance ? line.entrance.levelBadge : ""
        visible: artName.length > 0
    }

    Text {
        objectName: "starEntranceLine"
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.StyledText
        font.pixelSize: 15
        color: "white"
        style: Text.Outline
        styleColor: "#66000000"
        text: line.entrance ? line.entrance.line : ""
        Accessible.name: text
    }
}
