import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Shapes
import Chengyutai.UiKit
import Chengyutai.LiveRoom

// A replay's controls: play or pause, the position to drag or tap, and under it the time.
Item {
    id: controls

    required property ReplayPlayback playback

    objectName: "replayControls"
    height: 40

    AbstractButton {
        id: playButton

        objectName: "replayPlay"
        x: 6
        width: 40
        height: 40
        anchors.verticalCenter: parent.verticalCenter
        text: controls.playback && controls.playback.playing ? qsTr("暂停") : controls.playback && controls.playback.hasEnded ? qsTr("重播") : qsTr("播放")
        Accessible.name: text
        onClicked: controls.playback.playOrPause()

        contentItem: Item {
            // Played to its end: a turning arrow, to start it over.
            Shape {
                anchors.centerIn: parent
                width: 18
                height: 18
                visible: controls.playback !== null && controls.playback.hasEnded && !controls.playback.playing

                ShapePath {
                    fillColor: "transparent"
                    strokeColor: "white"
                    strokeWidth: 2.2
                    capStyle: ShapePath.RoundCap
                    startX: 15.5
                    startY: 6
                    PathArc {
                        x: 9
                        y: 2
                        radiusX: 7
                        radiusY: 7
                        useLargeArc: true
                    }
                }
                ShapePath {
                    fillColor: "white"
                    strokeColor: "transparent"
                    startX: 9
                    startY: -1.5
                    PathLine {
                        x: 13
                        y: 2
                    }
                    PathLine {
                        x: 9
                        y: 5.5
                    }
                    PathLine {
                        x: 9
                        y: -1.5
                    }
                }
            }
            Shape {
                anchors.centerIn: parent
                width: 16
                height: 18
                visible: !(controls.playback && (controls.playback.playing || controls.playback.hasEnded))

                ShapePath {
                    fillColor: "white"
                    strokeColor: "transparent"
                    startX: 0
                    startY: 0
                    PathLine {
                        x: 16
                        y: 9
                    }
                    PathLine {
                        x: 0
                        y: 18
                    }
                    PathLine {
                        x: 0
                        y: 0
                    }
                }
            }
            Row {
                anchors.centerIn: parent
                spacing: 5
                visible: controls.playback !== null && controls.playback.playing

                Repeater {
                    model: 2

                    Rectangle {
                        width: 4
                        height: 16
                        radius: 1
                        color: "white"
                    }
                }
            }
        }
    }

    Slider {
        id: slider

        objectName: "replaySlider"
        anchors.left: playButton.right
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        from: 0
        to: 1
        value: controls.playback ? controls.playback.progress : 0
        live: true
        Accessible.name: qsTr("播放进度")
        onPressedChanged: pressed ? controls.playback.beginSeek() : controls.playback.endSeek()
        onMoved: controls.playback.seekTo(value)

        background: Rectangle {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth
            height: 3
            radius: 1.5
            color: "#59ffffff"

            Rectangle {
                width: slider.visualPosition * parent.width
                height: parent.height
                radius: 1.5
                color: Theme.accent
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 14
            height: 14
            radius: 7
            color: "white"
        }
    }

    Text {
        id: time

        objectName: "replayTime"
        // Under the slider's right end, clear of the handle.
        anchors.right: parent.right
        anchors.rightMargin: slider.rightPadding
        anchors.bottom: parent.bottom
        anchors.bottomMargin: -3
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: 10
        text: controls.playback ? controls.playback.timeText : "00:00/00:00"
    }
}
