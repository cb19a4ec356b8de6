import QtQuick
import Chengyutai.LiveRoom

// The layer over the video where the gifts of the live on show draw their banners, animations and panel, and
// where a star's entrance plays. Only senders' heads and the panel take touches.
Item {
    id: layer

    required property LiveRoomScreen screen

    objectName: "giftLayer"

    onScreenChanged: if (screen)
        screen.setGiftOverlay(layer)
    Component.onCompleted: if (screen)
        screen.setGiftOverlay(layer)
    Component.onDestruction: if (screen)
        screen.setGiftOverlay(null)

    StarEntranceView {
        anchors.fill: parent
        // Under whatever the gifts add later, the panel above all.
        z: -1
        entrance: layer.screen ? layer.screen.starEntrance : null
    }
}
