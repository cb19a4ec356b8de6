import QtQuick
import QtQuick.Window
import Chengyutai.UiKit

// Every picture of the kit on one page, to be looked at together.
Window {
    required property var names

    width: 750
    height: 1000
    color: Theme.background
    title: "Art"

    Flow {
        objectName: "artSheet"
        anchors.fill: parent
        anchors.margins: 10
        spacing: 6

        Repeater {
            model: names

            Rectangle {
                required property string modelData

                width: 52
                height: 52
                radius: 6
                readonly property bool light: modelData.indexOf("White") >= 0 || ["ZRCameraIcon", "ZRCameraSwitch", "ZRPictureIcon", "ZRLiveShare", "ZRTipError", "ZRTipSuccess"].indexOf(modelData) >= 0

                color: light ? Theme.letterbox : Theme.surface

                ArtImage {
                    anchors.centerIn: parent
                    width: modelData.startsWith("ZRGiftBG") ? 24 : 40
                    height: 40
                    artName: modelData
                }
            }
        }
    }
}
