import QtQuick
import Chengyutai.UiKit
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

    signal memberTapped(string memberId, string nickname, string avatar)

    delegate: ZRLiveUserView {
        id: face

        required property string memberId
        required property string avatar
        required property string nickname

        width: 32
        height: 32
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        url: avatar
        Accessible.name: nickname

        TapHandler {
            onTapped: strip.memberTapped(face.memberId, face.nickname, face.avatar)
        }
    }
}
