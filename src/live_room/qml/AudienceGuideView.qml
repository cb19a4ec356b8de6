pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.LiveRoom

// The new viewer's guide over the whole room: a swipe up or down changes the live, a sideways one clears the screen.
// A tap anywhere puts it away for good.
Rectangle {
    id: guide

    required property AudienceGuide model
    // The picture's size follows the room's height, as drawn for a 667-point screen.
    readonly property real scale: height / 667

    objectName: "audienceGuide"
    color: "#99000000"
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("知道了")

    TapHandler {
        onTapped: guide.model.dismiss()
    }

    Column {
        anchors.centerIn: parent
        width: 117 * guide.scale
        height: 257 * guide.scale
        spacing: 14 * guide.scale

        Repeater {
            model: [["ZRGuideSwipeVertical", qsTr("上下滑动 切换直播")], ["ZRGuideSwipeHorizontal", qsTr("左右滑动 清屏")]]

            delegate: Column {
                id: tip

                required property var modelData

                width: parent.width
                spacing: 6 * guide.scale

                Item {
                    width: parent.width
                    height: 64 * guide.scale

                    ArtImage {
                        anchors.centerIn: parent
                        width: 56 * guide.scale
                        height: width
                        artName: tip.modelData[0]
                    }
                    ArtImage {
                        x: parent.width / 2 + 6 * guide.scale
                        y: parent.height / 2
                        width: 34 * guide.scale
                        height: width
                        artName: "ZRGuideHand"
                    }
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: "white"
                    font: Theme.font(14)
                    text: tip.modelData[1]
                }
            }
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96 * guide.scale
            height: 32 * guide.scale
            radius: height / 2
            color: "transparent"
            border.width: 1
            border.color: "white"

            Text {
                anchors.centerIn: parent
                color: "white"
                font: Theme.font(14)
                text: qsTr("知道了")
            }
        }
    }
}
