import QtQuick
import QtQuick.Window
import Chengyutai.UiKit

// Every picture of the kit on one page, to be looked at together.
Window {
    required property var names

    width: 750
    // Tall enough for every picture, so that none is cut off the page.
    height: sheet.implicitHeight + 20
    color: Theme.background
    title: "Art"

    Flow {
        id: sheet

        objectName: "artSheet"
        x: 10
        y: 10
        width: parent.width - 20
        spacing: 6

        Repeater {
            model: names

            Rectangle {
                required property string modelData

                width: 84
                height: 70
                radius: 6
                // The pictures drawn for dark ground (white ones) show on dark cells.
                readonly property bool light: modelData.indexOf("White") >= 0 || ["ZRCameraIcon", "ZRCameraSwitch", "ZRPictureIcon", "ZRLiveShare", "ZRTipError", "ZRTipSuccess", "ZRLiveLock", "ZRLiveUnLock", "ZRGuideSwipeVertical", "ZRGuideSwipeHorizontal", "ZRGuideHand", "ZRLiveCaptureScreen", "ZRTabPublish"].indexOf(modelData) >= 0

                color: light ? Theme.letterbox : Theme.surface

                ArtImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 6
                    width: modelData.startsWith("ZRGiftBG") ? 24 : 40
                    height: 40
                    artName: modelData
                }

                // The name under each picture, so a blank one can be told.
                Text {
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 4
                    width: parent.width - 4
                    x: 2
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideMiddle
                    text: modelData.startsWith("ZR") ? modelData.substring(2) : modelData
                    font: Theme.font(9)
                    color: parent.light ? Theme.textOnAccent : Theme.textSecondary
                }
            }
        }
    }
}
