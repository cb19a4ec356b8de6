import QtQuick
import Chengyutai.Creation

// A picture through an effect with its stickers over it: what the facade shows, turned and mirrored as it is. The
// layer is the facade's host view, of the size the facade was given.
Item {
    id: effectLayer

    required property ZRImageKitEngine engine

    objectName: "pictureEffectLayer"
    clip: true

    PictureItem {
        objectName: "effectPicture"
        anchors.fill: parent
        picture: effectLayer.engine.shownPicture

        transform: Matrix4x4 {
            matrix: effectLayer.engine.displayMatrix
        }
    }

    PasterLayer {
        anchors.fill: parent
        container: effectLayer.engine.resourceContainer
    }
}
