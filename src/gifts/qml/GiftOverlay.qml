pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Gifts

// What the room's overlay shows of gifts: two combo banners, the large banner, a pack playing full screen with its
// caption, the love letters and the pictures a floating gift sends up. Only senders' heads take touches.
Item {
    id: root

    required property GiftScheduler scheduler

    objectName: "giftOverlay"

    FramePlayer {
        objectName: "framePlayer"
        anchors.fill: parent
        scheduler: root.scheduler
        visible: root.scheduler.isShowingFrameAnimation
    }

    FrameAnimationPop {
        objectName: "frameCaption"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 130
        caption: root.scheduler.caption
        visible: root.scheduler.captionShown && caption.nickname !== undefined
        opacity: visible ? 1 : 0
        onHeadTapped: root.scheduler.captionTapped()

        Behavior on opacity  {
            NumberAnimation {
                duration: 1000
            }
        }
    }

    GiftStyle1 {
        banner: root.scheduler.giftView2
        y: 250
    }

    GiftStyle1 {
        banner: root.scheduler.giftView3
        y: 310
    }

    GiftStyle3 {
        banner: root.scheduler.giftStyle3
        x: (root.width - width) / 2
        y: root.height / 2 - 90 - height / 2
    }

    // Love: the letters fly out of the middle along their curves under the sender's caption.
    Item {
        id: love

        anchors.fill: parent
        visible: root.scheduler.isShowingLove
        readonly property point origin: Qt.point(root.width / 2, root.height / 2)

        FrameAnimationPop {
            id: loveCaption

            x: (root.width - Math.max(width, 165)) / 2
            y: love.origin.y
            isMiddleAnimation: true
            caption: root.scheduler.isShowingLove ? root.scheduler.caption : ({})
            onHeadTapped: root.scheduler.captionTapped()
        }

        Repeater {
            model: [{
                    "name": "l",
                    "delay": 0,
                    "duration": 3000,
                    "cx": 0,
                    "cy": 0.5,
                    "ex": 0.6,
                    "ey": 0
                }, {
                    "name": "o",
                    "delay": 20,
                    "duration": 3000,
                    "cx": 5 / 7,
                    "cy": 0.75,
                    "ex": 6 / 7,
                    "ey": 0
                }, {
                    "name": "v",
                    "delay": 200,
                    "duration": 3000,
                    "cx": 9 / 7,
                    "cy": 0.75,
                    "ex": 8 / 7,
                    "ey": 0
                }, {
                    "name": "e",
                    "delay": 300,
                    "duration": 2500,
                    "cx": 2,
                    "cy": 0.5,
                    "ex": 7 / 5,
                    "ey": 0
                }]

            delegate: ArtImage {
                id: letter

                required property var modelData
                property real t: 0
                readonly property real x0: Math.trunc(love.origin.x)
                readonly property real y0: Math.trunc(love.origin.y)
                readonly property real cx: x0 * modelData.cx
                readonly property real cy: y0 * modelData.cy
                readonly property real ex: x0 * modelData.ex
                readonly property real ey: y0 * modelData.ey

                width: 70
                height: 70
                artName: modelData.name
                x: (1 - t) * (1 - t) * x0 + 2 * (1 - t) * t * cx + t * t * ex
                y: (1 - t) * (1 - t) * y0 + 2 * (1 - t) * t * cy + t * t * ey
                scale: Math.min(1, t * modelData.duration / 400)
                opacity: t > 0 ? 1 - t * t : 0

                SequentialAnimation {
                    running: root.scheduler.isShowingLove
                    onRunningChanged: if (!running)
                        letter.t = 0

                    PauseAnimation {
                        duration: letter.modelData.delay
                    }
                    NumberAnimation {
                        target: letter
                        property: "t"
                        from: 0
                        to: 1
                        duration: letter.modelData.duration
                        easing.type: Easing.InOutSine
                    }
                }
            }
        }
    }

    // A floating gift's pictures rise from the lower right, each for 3.5 s; the pool is reused.
    Item {
        id: floats

        property int next: 0

        anchors.fill: parent

        Repeater {
            id: pool

            model: 40

            delegate: FloatingSprite {
                objectName: "floatingSprite"
                area: floats
            }
        }

        Connections {
            target: root.scheduler

            function onFloatSpawned(image) {
                (pool.itemAt(floats.next) as FloatingSprite).fly(image);
                floats.next = (floats.next + 1) % pool.count;
            }
        }
    }
}
