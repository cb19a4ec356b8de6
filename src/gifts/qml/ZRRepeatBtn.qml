pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Chengyutai.Gifts

// The combo send button: "连击" in the gifts' orange inside a ring that drains over five seconds, the countdown,
// and four preset amounts that bloom out in an arc.
Item {
    id: root

    required property ComboButton button
    property int lastRing: 0
    signal centreTapped
    signal presetTapped(int index)

    readonly property real side: 180
    readonly property point centre: Qt.point(85, 85)

    objectName: "comboButton"
    width: side
    height: side
    visible: button.shown || fade.running
    opacity: button.folding ? 0 : 1

    Behavior on opacity  {
        SequentialAnimation {
            id: fade

            PauseAnimation {
                duration: 350
            }
            NumberAnimation {
                duration: 300
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 85
        color: Qt.rgba(0, 0, 0, 0.2)
    }

    // Presets: 130 degrees of arc, 60 points out, from the left round to above.
    Repeater {
        id: presets

        model: 4

        delegate: ZRLivePathItemButton {
            required property int index

            slot: index
            title: root.button.presets[index]
            bloomed: root.button.shown && !root.button.folding
            centre: root.centre
            onTapped: root.presetTapped(index)
        }
    }

    // The ring: a full turn that drains from the top, clockwise, over five seconds.
    Shape {
        id: ring

        property real progress: 1

        x: root.centre.x - 35
        y: root.centre.y - 35
        width: 70
        height: width
        antialiasing: true
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            strokeColor: "#ffb797"
            strokeWidth: 5
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap

            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: ring.width / 2 - 2
                radiusY: ring.height / 2 - 2
                startAngle: -90
                sweepAngle: 360 * ring.progress
            }
        }

        NumberAnimation {
            id: drain

            target: ring
            property: "progress"
            from: 1
            to: 0
            duration: 5000
        }
    }

    Rectangle {
        id: centreButton

        objectName: "comboCentre"
        x: root.centre.x - width / 2
        y: root.centre.y - height / 2
        width: 62
        height: width
        radius: width / 2
        color: "#f9743a"
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("连击")

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height / 2 - height / 2 - 6
            text: qsTr("连击")
            color: "white"
            font.pixelSize: 18
            font.bold: true
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height / 2 + 6
            text: root.button.fullCount
            color: "white"
            font.pixelSize: 13
        }

        MouseArea {
            anchors.fill: parent
            onClicked: {
                tap.restart();
                root.centreTapped();
            }
        }

        SequentialAnimation {
            id: tap

            NumberAnimation {
                targets: [centreButton, ring]
                property: "scale"
                to: 1.2
                duration: 45
            }
            NumberAnimation {
                targets: [centreButton, ring]
                property: "scale"
                to: 1
                duration: 45
            }
        }
    }

    // "+ N" rises 40 points from the top edge and fades.
    Component {
        id: floater

        Text {
            id: label

            color: "#f9743a"
            font.pixelSize: 18
            font.bold: true
            opacity: 0.2
            x: root.width / 2 - width / 2
            y: 10 - height / 2

            SequentialAnimation {
                running: true

                ParallelAnimation {
                    NumberAnimation {
                        target: label
                        property: "opacity"
                        to: 0.6
                        duration: 400
                        easing.type: Easing.OutQuad
                    }
                    NumberAnimation {
                        target: label
                        property: "y"
                        to: -30 - label.height / 2
                        duration: 400
                        easing.type: Easing.OutQuad
                    }
                }
                NumberAnimation {
                    target: label
                    property: "opacity"
                    to: 0
                    duration: 150
                }
                ScriptAction {
                    script: label.destroy()
                }
            }
        }
    }

    Connections {
        target: root.button

        function onChanged() {
            if (root.button.ringSerial !== root.lastRing) {
                root.lastRing = root.button.ringSerial;
                drain.restart();
            }
        }

        function onCountFloated(text) {
            floater.createObject(root, {
                    "text": text
                });
        }
    }
}
