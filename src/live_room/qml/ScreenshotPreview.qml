import QtQuick
import Chengyutai.UiKit
import Chengyutai.LiveRoom

// The picture just taken of the room, framed over the dimmed room, with its round "保存" and "分享" buttons below. A
// tap beside the frame puts it away.
Rectangle {
    id: preview

    required property RoomScreenshot shot
    readonly property real side: 0.184 * width
    readonly property real gap: (width - 2 * side) / 5

    objectName: "screenshotPreview"
    color: "#b3000000"
    visible: shot !== null && shot.shown

    TapHandler {
        onTapped: preview.shot.dismiss()
    }

    Rectangle {
        id: frame

        x: 0.133333333 * parent.width
        y: 0.037481259 * parent.height
        width: 0.733333333 * parent.width
        height: 0.733333333 * parent.height
        radius: 8
        color: "white"

        TapHandler {
        }

        Image {
            objectName: "screenshotPicture"
            anchors.fill: parent
            anchors.margins: 8
            source: preview.shot ? preview.shot.source : ""
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: false
        }
    }

    Rectangle {
        objectName: "screenshotSave"
        x: 2 * preview.gap
        y: frame.y + frame.height + 0.035982009 * parent.height
        width: preview.side
        height: preview.side
        radius: width / 2
        color: saveTap.pressed ? "#eeeeee" : "white"
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("保存")

        Text {
            anchors.centerIn: parent
            color: Qt.rgba(48 / 255, 48 / 255, 48 / 255, 1)
            font: Theme.font(15)
            text: qsTr("保存")
        }
        TapHandler {
            id: saveTap

            onTapped: preview.shot.save()
        }
    }

    Rectangle {
        objectName: "screenshotShare"
        x: 3 * preview.gap + preview.side
        y: frame.y + frame.height + 0.035982009 * parent.height
        width: preview.side
        height: preview.side
        radius: width / 2
        color: shareTap.pressed ? "#eeeeee" : "white"
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("分享")

        Text {
            anchors.centerIn: parent
            color: Qt.rgba(1, 104 / 255, 38 / 255, 1)
            font: Theme.font(15)
            text: qsTr("分享")
        }
        TapHandler {
            id: shareTap

            onTapped: preview.shot.share()
        }
    }
}
