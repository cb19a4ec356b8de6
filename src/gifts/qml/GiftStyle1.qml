pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Gifts

// The combo banner: the sender on a plate, the gift, and a counter that pops at every counted gift over a burst
// in the colours of the count's band.
Item {
    id: root

    required property ComboBanner banner
    readonly property var bands: [{
            "first": 1,
            "last": 8,
            "plate": Qt.rgba(0, 0, 0, 0.4),
            "border": "transparent",
            "from": "#ffc52a",
            "to": "#ff7423",
            "burstX": 201
        }, {
            "first": 9,
            "last": 16,
            "plate": Qt.rgba(5 / 255, 154 / 255, 240 / 255, 0.7),
            "border": Qt.rgba(74 / 255, 189 / 255, 1, 0.7),
            "from": "#059af0",
            "to": "#43dbdd",
            "burstX": 205
        }, {
            "first": 17,
            "last": 25,
            "plate": Qt.rgba(114 / 255, 102 / 255, 227 / 255, 0.7),
            "border": Qt.rgba(154 / 255, 144 / 255, 251 / 255, 0.7),
            "from": "#7266e3",
            "to": "#66a7e3",
            "burstX": 205
        }, {
            "first": 26,
            "last": 34,
            "plate": Qt.rgba(249 / 255, 116 / 255, 58 / 255, 0.7),
            "border": Qt.rgba(1, 154 / 255, 99 / 255, 0.7),
            "from": "#f9743a",
            "to": "#ffc52a",
            "burstX": 205
        }, {
            "first": 35,
            "last": 42,
            "plate": Qt.rgba(244 / 255, 62 / 255, 68 / 255, 0.7),
            "border": Qt.rgba(1, 106 / 255, 111 / 255, 0.7),
            "from": "#f72c1d",
            "to": "#f9743a",
            "burstX": 205
        }]
    readonly property var band: bands[banner.band]
    property int lastPop: 0

    objectName: "comboBanner"
    width: 300
    height: 74
    x: -310
    opacity: banner.phase === ComboBanner.Away ? 0 : 1
    visible: !banner.hidden && banner.phase !== ComboBanner.Free
    Accessible.role: Accessible.StaticText
    Accessible.name: banner.nickname + " " + banner.giftText + " " + banner.counterText

    states: [
        State {
            name: "in"
            when: root.banner.phase === ComboBanner.In
            PropertyChanges {
                target: root
                x: 10
            }
        },
        State {
            name: "out"
            when: root.banner.phase === ComboBanner.Out
            PropertyChanges {
                target: root
                x: -300
            }
        },
        State {
            name: "away"
            when: root.banner.phase === ComboBanner.Away
            PropertyChanges {
                target: root
                x: 10
                y: -100
            }
        }
    ]
    transitions: [
        Transition {
            to: "in"
            NumberAnimation {
                property: "x"
                duration: 500
                easing.type: Easing.OutBack
                easing.overshoot: 2.2
            }
        },
        Transition {
            to: "out"
            NumberAnimation {
                property: "x"
                duration: 200
                easing.type: Easing.InQuad
            }
        },
        Transition {
            to: "away"
            SequentialAnimation {
                PauseAnimation {
                    duration: 700
                }
                NumberAnimation {
                    properties: "y,opacity"
                    duration: 800
                    easing.type: Easing.InOutQuad
                }
            }
        },
        Transition {
            to: ""
            PropertyAction {
                properties: "x,y"
            }
        }
    ]

    // The burst behind the counter: the band's frames once through in 0.24 s at every pop.
    ArtImage {
        id: burst

        property int frame: 0

        x: root.band.burstX
        y: -63
        width: 100
        height: 200
        artName: "ZRGiftBG_" + (root.band.first + Math.min(frame, root.band.last - root.band.first))
        visible: root.banner.counterVisible && burstRun.running
        opacity: 0.95

        NumberAnimation {
            id: burstRun

            target: burst
            property: "frame"
            from: 0
            to: root.band.last - root.band.first
            duration: 240
        }
    }

    Rectangle {
        id: plate

        x: 0
        y: 17
        width: 200
        height: 40
        radius: 20
        color: root.banner.counterVisible ? root.band.plate : Qt.rgba(0, 0, 0, 0.4)
        border.width: root.banner.band > 0 ? 1 : 0
        border.color: root.band.border
        clip: true

        Behavior on color  {
            ColorAnimation {
                duration: 200
            }
        }
    }

    ZRLiveUserView {
        objectName: "comboBannerHead"
        x: 2
        y: 19
        width: 36
        height: 36
        url: root.banner.avatar
        placeholder: "ZRUserDefaultBig"
        verifiedType: root.banner.ytypevt
        bigBadge: false
        whiteBorder: false
    }

    Text {
        id: nick

        x: 45
        y: 20
        width: Math.min(implicitWidth, 88)
        text: root.banner.nickname
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "white"
        font.pixelSize: 13
        font.bold: true
    }

    ArtImage {
        x: nick.x + nick.width + 3
        y: 21
        width: 32
        height: 15
        artName: root.banner.withLevel ? Art.gradeBadge(root.banner.level) : ""
        visible: root.banner.withLevel
    }

    Text {
        x: 45
        y: 37
        width: 100
        text: root.banner.giftText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "#ffc52a"
        font.pixelSize: 11
    }

    CachedImage {
        x: 148
        y: 9
        width: 56
        height: 56
        url: root.banner.cover
        placeholder: "gift_loading"
        fillMode: Image.PreserveAspectFit
    }

    // The counter: a white-edged figure in the band's gradient that pops in from three times its size.
    Item {
        id: counter

        x: 210
        y: 14
        width: 90
        height: 44
        visible: root.banner.counterVisible
        transformOrigin: Item.Left

        Text {
            id: figure

            anchors.verticalCenter: parent.verticalCenter
            text: root.banner.counterText
            font.pixelSize: 25
            font.bold: true
            font.italic: true
            font.letterSpacing: 2
            style: Text.Outline
            styleColor: "white"
            color: root.band.to
        }

        // The gradient's upper half, drawn over the lower colour.
        Item {
            anchors.left: figure.left
            anchors.top: figure.top
            width: figure.width
            height: figure.height * 0.5
            clip: true

            Text {
                text: figure.text
                font: figure.font
                color: root.band.from
            }
        }
    }

    SequentialAnimation {
        id: pop

        ParallelAnimation {
            NumberAnimation {
                target: counter
                property: "scale"
                from: 3
                to: 1
                duration: 500
                easing.type: Easing.OutElastic
                easing.amplitude: 1.0
                easing.period: 0.6
            }
            NumberAnimation {
                target: counter
                property: "opacity"
                from: 0
                to: 1
                duration: 250
                easing.type: Easing.OutQuad
            }
        }
    }

    Connections {
        target: root.banner

        function onChanged() {
            if (root.banner.popSerial !== root.lastPop) {
                root.lastPop = root.banner.popSerial;
                pop.restart();
                burst.frame = 0;
                burstRun.restart();
            }
        }
    }

    // Only the sender's head takes touches, and answers a little later.
    MouseArea {
        objectName: "comboBannerTap"
        x: 0
        y: 0
        width: 133
        height: 74
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("送礼人")
        onClicked: root.banner.tappedHeadView()
    }
}
