pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.LiveRoom

// A star's or a rich user's entrance over the whole room: the room dims, the entrant's avatar rises inside a
// spinning halo, two beams light up from the top, the star fields blink, a shooting star crosses, and the line
// "<nickname> 降临直播间" stands under it all. Five seconds; it takes no touches.
Item {
    id: view

    required property StarEntrance entrance
    // The height scale of the layout, from a 667-point screen.
    readonly property real k: height / 667
    readonly property color tone: entrance && entrance.isStar ? "#ffd45c" : "#ff7a59"
    property real starsTop: 0
    property real starsBottom: 0

    objectName: "starEntrance"
    visible: entrance !== null && entrance.showing
    enabled: false
    Accessible.role: Accessible.Animation
    Accessible.name: entrance ? entrance.nickname : ""

    function restart() {
        timeline.stop();
        view.opacity = 1;
        shade.opacity = 0;
        head.opacity = 0;
        beams.opacity = 0;
        view.starsTop = 0;
        view.starsBottom = 0;
        shooting.visible = false;
        halo.t = 0;
        timeline.start();
    }

    Connections {
        target: view.entrance
        function onSerialChanged() {
            view.restart();
        }
    }
    Component.onCompleted: if (entrance && entrance.showing)
        restart()

    Rectangle {
        id: shade

        anchors.fill: parent
        color: "black"
        opacity: 0
    }

    // Two fields of stars that blink in turn.
    Repeater {
        model: 2

        delegate: Item {
            id: field

            required property int index

            anchors.fill: view
            opacity: index === 0 ? view.starsBottom : view.starsTop

            Repeater {
                model: 22

                delegate: Rectangle {
                    required property int index
                    // Spread over the upper two thirds by a fixed scatter, different for each field.
                    readonly property real u: ((index * 37 + field.index * 19) % 97) / 97
                    readonly property real v: ((index * 61 + field.index * 43) % 89) / 89
                    readonly property real size: 2 + (index + field.index) % 4

                    x: u * view.width
                    y: v * view.height * 0.66
                    width: size
                    height: size
                    radius: size / 2
                    color: index % 3 === 0 ? view.tone : "white"
                    rotation: 45
                }
            }
        }
    }

    // The beams fall from the top, left and right of the middle.
    Item {
        id: beams

        anchors.fill: parent
        opacity: 0

        Behavior on opacity  {
            NumberAnimation {
                duration: 250
            }
        }

        Repeater {
            model: [{
                    "x": 110 / 375,
                    "angle": -14
                }, {
                    "x": 240 / 375,
                    "angle": 14
                }]

            delegate: Rectangle {
                required property var modelData

                x: view.width * modelData.x - width / 2
                y: 0
                width: 70 * view.k
                height: view.height * 0.62
                transformOrigin: Item.Top
                rotation: modelData.angle
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: Qt.rgba(1, 0.96, 0.8, 0.55)
                    }
                    GradientStop {
                        position: 1
                        color: Qt.rgba(1, 0.96, 0.8, 0)
                    }
                }
            }
        }
    }

    // The halo that turns round the avatar for the first three seconds.
    Item {
        id: halo

        property real t: 0

        objectName: "starEntranceHalo"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 170 * view.k
        width: 250 * view.k
        height: 150 * view.k

        Repeater {
            model: 3

            delegate: Rectangle {
                required property int index

                anchors.horizontalCenter: halo.horizontalCenter
                y: head.y - halo.y + head.height / 2 - height / 2
                width: (118 + index * 22) * view.k
                height: width
                radius: width / 2
                color: "transparent"
                border.width: 3 - index
                border.color: view.tone
                opacity: halo.t > 0 && halo.t < 1 ? (1 - index * 0.3) * (1 - halo.t * 0.6) : 0
                scale: 0.7 + halo.t * (0.4 + index * 0.15)
                rotation: halo.t * 360 * (index % 2 === 0 ? 1 : -1)
            }
        }

        Repeater {
            model: 8

            delegate: Rectangle {
                required property int index
                readonly property real angle: index / 8 * Math.PI * 2 + halo.t * Math.PI * 2

                x: halo.width / 2 + Math.cos(angle) * halo.width * 0.36 - width / 2
                y: head.y - halo.y + head.height / 2 + Math.sin(angle) * halo.height * 0.42 - height / 2
                width: 6 * view.k
                height: width
                radius: width / 2
                color: view.tone
                opacity: halo.t > 0 && halo.t < 1 ? 1 - halo.t * 0.5 : 0
            }
        }
    }

    ZRLiveUserView {
        id: head

        objectName: "starEntranceHead"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 210 * view.k
        width: 95 * view.k
        height: width
        url: view.entrance ? view.entrance.avatar : ""
        opacity: 0
    }

    ZRLiveStarInNickView {
        id: line

        anchors.horizontalCenter: parent.horizontalCenter
        y: halo.y + halo.height
        height: 30 * view.k
        entrance: view.entrance
    }

    // The shooting star: a bright head with its tail, crossing from left to right.
    Item {
        id: shooting

        visible: false
        x: -view.width
        y: 110 * view.k
        width: view.width * 0.5
        height: 6
        rotation: -12

        Rectangle {
            anchors.fill: parent
            radius: 3
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop {
                    position: 0
                    color: "#00ffffff"
                }
                GradientStop {
                    position: 1
                    color: "#ccffffff"
                }
            }
        }
        Rectangle {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 10
            height: 10
            radius: 5
            color: "white"
        }
    }

    ParallelAnimation {
        id: timeline

        NumberAnimation {
            target: shade
            property: "opacity"
            to: 0.5
            duration: 320
        }
        NumberAnimation {
            target: head
            property: "opacity"
            to: 1
            duration: 400
        }
        NumberAnimation {
            target: halo
            property: "t"
            from: 0
            to: 1
            duration: 3000
        }
        SequentialAnimation {
            PauseAnimation {
                duration: 2280
            }
            PropertyAction {
                target: beams
                property: "opacity"
                value: 1
            }
            PauseAnimation {
                duration: 20
            }
            NumberAnimation {
                target: view
                property: "starsTop"
                to: 1
                duration: 60
            }
            ParallelAnimation {
                NumberAnimation {
                    target: view
                    property: "starsTop"
                    to: 0
                    duration: 1000
                }
                NumberAnimation {
                    target: view
                    property: "starsBottom"
                    to: 1
                    duration: 1000
                }
            }
            ParallelAnimation {
                NumberAnimation {
                    target: view
                    property: "starsTop"
                    to: 1
                    duration: 1000
                }
                NumberAnimation {
                    target: view
                    property: "starsBottom"
                    to: 0
                    duration: 1000
                }
            }
            NumberAnimation {
                target: view
                property: "starsTop"
                to: 0
                duration: 640
            }
        }
        SequentialAnimation {
            PauseAnimation {
                duration: 2760
            }
            PropertyAction {
                target: shooting
                property: "visible"
                value: true
            }
            ParallelAnimation {
                NumberAnimation {
                    target: shooting
                    property: "x"
                    from: -view.width
                    to: view.width
                    duration: 400
                }
                SequentialAnimation {
                    NumberAnimation {
                        target: shooting
                        property: "scale"
                        from: 0
                        to: 1
                        duration: 200
                        easing.type: Easing.InOutQuad
                    }
                    NumberAnimation {
                        target: shooting
                        property: "scale"
                        from: 0
                        to: 1
                        duration: 200
                        easing.type: Easing.InOutQuad
                    }
                }
            }
            PropertyAction {
                target: shooting
                property: "visible"
                value: false
            }
        }
        SequentialAnimation {
            PauseAnimation {
                duration: 4600
            }
            NumberAnimation {
                target: view
                property: "opacity"
                to: 0
                duration: 400
            }
        }
    }
}
