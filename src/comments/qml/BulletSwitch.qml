import QtQuick
import Chengyutai.UiKit
import Chengyutai.Comments

// The bullet switch at the bar's left: a rounded track with a round thumb; a tap toggles it and a drag past the
// middle sets it.
Item {
    id: root

    required property ZRLiveCommentInputView input

    objectName: "bulletSwitch"
    width: 41
    height: 25
    Accessible.role: Accessible.CheckBox
    Accessible.name: qsTr("弹幕")
    Accessible.checked: input.bulletOn

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.input.bulletOn ? CommentsStyle.switchOn : CommentsStyle.switchOff

        Behavior on color  {
            ColorAnimation {
                duration: 220
            }
        }
    }

    Rectangle {
        id: thumb

        x: root.input.bulletOn ? root.width - root.height + 2 : 2
        y: 2
        width: root.height - 4
        height: width
        radius: width / 2
        color: "white"

        Behavior on x  {
            enabled: !drag.active
            NumberAnimation {
                duration: 300
            }
        }

        ArtImage {
            anchors.fill: parent
            artName: root.input.bulletOn ? "ZRBulletOn" : "ZRBulletOff"
        }
    }

    TapHandler {
        onTapped: root.input.toggleBullet()
    }

    DragHandler {
        id: drag

        target: thumb
        xAxis.minimum: 1
        xAxis.maximum: root.width - root.height + 1
        yAxis.enabled: false
        onActiveChanged: if (!active)
            root.input.bulletOn = thumb.x + thumb.width / 2 > root.width / 2
    }
}
