pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit

// Hearts that rise and fade from the bottom right; each costs a sprite only while it flies.
Item {
    id: field

    readonly property var colours: ["ZRLike_red", "ZRLike_blue", "ZRLike_green", "ZRLike_ice", "ZRLike_lemon", "ZRLike_lv"]
    property int flying: 0

    objectName: "flyingHearts"

    function fly() {
        if (flying >= 40)
            return;
        heart.createObject(field, {
                "artName": colours[Math.floor(Math.random() * colours.length)],
                "drift": (Math.random() - 0.5) * field.width * 0.8
            });
    }

    Component {
        id: heart

        ArtImage {
            id: sprite

            property real drift: 0
            property real progress

            width: 28
            height: 28
            x: (field.width - width) / 2 + drift * Math.sin(progress * Math.PI)
            y: field.height - height - progress * (field.height - height)
            opacity: 1 - progress * progress
            scale: 0.6 + Math.min(progress * 4, 0.4)

            Component.onCompleted: field.flying += 1
            Component.onDestruction: field.flying -= 1

            NumberAnimation on progress  {
                from: 0
                to: 1
                duration: 2200
                easing.type: Easing.OutQuad
                onFinished: sprite.destroy()
            }
        }
    }
}
