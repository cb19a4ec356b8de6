pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit

// The audience strip: the members in the room, highest first, sliding sideways. Faces fade out over the last 40
// points on the right, so the strip ends softly before the close button.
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

        // How far the face's middle lies inside the fading end, 0 outside it to 1 at the edge.
        readonly property real intoFade: Math.max(0, Math.min(1, (x - strip.contentX + width / 2 - (strip.width - 40)) / 40))

        objectName: "audience." + memberId
        width: 32
        height: 32
        opacity: 0.9 * (1 - 0.9 * intoFade)
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        url: avatar
        Accessible.name: nickname

        TapHandler {
            onTapped: strip.memberTapped(face.memberId, face.nickname, face.avatar)
        }
    }
}
