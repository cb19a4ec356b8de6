import QtQuick
import Chengyutai.LiveRoom

// The audience strip: the members in the room, highest first, sliding sideways.
ListView {
    id: strip

    objectName: "audienceStrip"
    height: 36
    orientation: ListView.Horizontal
    spacing: 6
    clip: true
    layoutDirection: Qt.LeftToRight
    boundsBehavior: Flickable.StopAtBounds

    delegate: RoomAvatar {
        required property string avatar
        required property string nickname

        width: 32
        height: 32
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        url: avatar
        Accessible.name: nickname
    }
}
