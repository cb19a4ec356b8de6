pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.LiveRoom

// The layer over the video where the gifts of the live on show draw their banners, animations and panel, and
// where a star's entrance plays. Only senders' heads and the panel take touches.
Item {
    id: giftLayer

    required property LiveRoomScreen screen

    objectName: "giftLayer"

    onScreenChanged: if (screen)
        screen.setGiftOverlay(giftLayer)
    Component.onCompleted: if (screen)
        screen.setGiftOverlay(giftLayer)
    Component.onDestruction: if (screen)
        screen.setGiftOverlay(null)

    // Made for each entrance and gone after it: most of a room's time there is none.
    Repeater {
        model: giftLayer.screen !== null && giftLayer.screen.starEntrance.showing ? 1 : 0

        delegate: ZRLiveStarInView {
            anchors.fill: giftLayer
            // Under whatever the gifts add later, the panel above all.
            z: -1
            entrance: giftLayer.screen ? giftLayer.screen.starEntrance : null
        }
    }
}
