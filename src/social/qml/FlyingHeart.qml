import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social

// Hearts that rise from where a photo was tapped, tilted a little one way or the other; each costs a sprite only
// while it flies.
Item {
    id: field

    readonly property var colours: ["ZRLike_red", "ZRLike_blue", "ZRLike_green", "ZRLike_ice", "ZRLike_lemon", "ZRLike_lv"]
    property int flying: 0

    objectName: "feedHearts"

    function fly(x, y) {
        if (flying >= 20)
            return;
        const side = Math.random() < 0.5 ? -1 : 1;
        heart.createObject(field, {
                "field": field,
                "artName": colours[Math.floor(Math.random() * colours.length)],
                "startX": x + side * (1 + Math.floor(Math.random() * 3)),
                "startY": y + side * (1 + Math.floor(Math.random() * 3)),
                "side": side
            });
    }

    Component {
        id: heart

        ArtImage {
            id: sprite

            required property FlyingHeart field
            property real startX: 0
            property real startY: 0
            property int side: 1
            property real progress

            width: 44
            height: 44
            x: startX - width / 2 + side * 20 * Math.sin(progress * Math.PI)
            y: startY - height / 2 - progress * 120
            rotation: side * 12 * progress
            opacity: 1 - progress * progress
            scale: 0.5 + Math.min(progress * 5, 0.7)

            Component.onCompleted: sprite.field.flying += 1
            Component.onDestruction: {
                if (sprite.field)
                    sprite.field.flying -= 1;
            }

            NumberAnimation on progress  {
                from: 0
                to: 1
                duration: 900
                easing.type: Easing.OutCubic
                onFinished: sprite.destroy()
            }
        }
    }
}
