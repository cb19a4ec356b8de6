import QtQuick
import Chengyutai.UiKit
import Chengyutai.Gifts

// The large gift: its picture springs in above the middle of the room with the sender's caption, stays 3 s and
// shrinks away.
Item {
    id: root

    required property LargeBanner banner

    objectName: "largeBanner"
    width: 260
    height: 240
    visible: !banner.hidden && banner.phase !== LargeBanner.Idle
    Accessible.role: Accessible.StaticText
    Accessible.name: banner.nickname + " 送出 " + banner.giftName

    states: [
        State {
            name: "shown"
            when: root.banner.phase === LargeBanner.Entering || root.banner.phase === LargeBanner.Holding
            PropertyChanges {
                target: picture
                scale: 1
            }
            PropertyChanges {
                target: caption
                opacity: 1
            }
            PropertyChanges {
                target: root
                scale: 1
                opacity: 1
            }
        },
        State {
            name: "leaving"
            when: root.banner.phase === LargeBanner.Leaving
            PropertyChanges {
                target: picture
                scale: 1
            }
            PropertyChanges {
                target: caption
                opacity: 1
            }
            PropertyChanges {
                target: root
                scale: 0.1
                opacity: 0
            }
        }
    ]
    transitions: [
        Transition {
            to: "shown"
            PropertyAction {
                target: root
                properties: "scale,opacity"
            }
            NumberAnimation {
                target: picture
                property: "scale"
                from: 0.2
                duration: 500
                easing.type: Easing.OutElastic
                easing.amplitude: 1.1
                easing.period: 0.45
            }
            NumberAnimation {
                target: caption
                property: "opacity"
                from: 0
                duration: 500
                easing.type: Easing.OutQuad
            }
        },
        Transition {
            to: "leaving"
            NumberAnimation {
                target: root
                properties: "scale,opacity"
                duration: 150
                easing.type: Easing.OutQuad
            }
        }
    ]

    // A soft glow behind the gift.
    Rectangle {
        anchors.centerIn: picture
        width: 190
        height: 190
        radius: 95
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(1, 0.77, 0.16, 0.45)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(0.98, 0.45, 0.23, 0)
            }
        }
        scale: picture.scale
        opacity: 0.8
    }

    CachedImage {
        id: picture

        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: 170
        height: 170
        scale: 0.2
        url: root.banner.cover
        placeholder: ""
        fillMode: Image.PreserveAspectFit
    }

    FrameAnimationPop {
        id: caption

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: 30
        y: root.height - 44
        opacity: 0
        isMiddleAnimation: true
        caption: ({
                "nickname": root.banner.nickname,
                "giftName": root.banner.giftName,
                "avatar": root.banner.avatar,
                "level": root.banner.level,
                "ytypevt": root.banner.ytypevt
            })
        onHeadTapped: root.banner.tappedHeadView()
    }
}
