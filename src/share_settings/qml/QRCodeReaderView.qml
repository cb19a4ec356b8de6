import QtQuick
import QtMultimedia
import Chengyutai.UiKit
import Chengyutai.ShareSettings

// 扫码: the camera's picture dimmed but for the 270-point scan window, its corner marks and the sweeping line, with
// the address to open on the computer above and what went wrong below.
KitScreen {
    id: screen

    readonly property ZRQRCodeReaderViewController reader: controller as ZRQRCodeReaderViewController
    readonly property real windowX: (width - 270) / 2
    // The window's place is counted from the screen's top, under the bar.
    readonly property real windowY: 210 - (Theme.statusBarHeight + Theme.navigationBarHeight)

    objectName: "qrReader"
    backgroundColor: "black"

    VideoOutput {
        id: output

        objectName: "qrPreview"
        y: -(Theme.statusBarHeight + Theme.navigationBarHeight)
        width: parent.width
        height: Theme.screenHeight
        fillMode: VideoOutput.PreserveAspectCrop
        Component.onCompleted: if (screen.reader)
            screen.reader.preview.videoSink = output.videoSink
    }

    // The dimming around the window, in four strips.
    Item {
        anchors.fill: output

        Rectangle {
            width: parent.width
            height: 210
            color: "black"
            opacity: 0.6
        }
        Rectangle {
            y: 480
            width: parent.width
            height: parent.height - 480
            color: "black"
            opacity: 0.6
        }
        Rectangle {
            y: 210
            width: screen.windowX
            height: 270
            color: "black"
            opacity: 0.6
        }
        Rectangle {
            x: screen.windowX + 270
            y: 210
            width: parent.width - x
            height: 270
            color: "black"
            opacity: 0.6
        }
    }

    Column {
        y: 119 - (Theme.statusBarHeight + Theme.navigationBarHeight)
        width: parent.width

        Text {
            width: parent.width
            height: 20
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("请在电脑上打开网页")
            font: Theme.font(15)
            color: "white"
        }
        Text {
            objectName: "qrPayLabel"
            width: parent.width
            height: 20
            horizontalAlignment: Text.AlignHCenter
            text: screen.reader ? screen.reader.payLabel : ""
            textFormat: Text.PlainText
            font: Theme.font(15)
            color: "white"
            elide: Text.ElideMiddle
        }
        Text {
            width: parent.width
            height: 20
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("并扫描屏幕上二维码即可管理我的账户")
            font: Theme.font(12)
            color: "white"
        }
    }

    Rectangle {
        id: box

        objectName: "qrWindow"
        x: screen.windowX
        y: screen.windowY
        width: 270
        height: 270
        color: "transparent"
        border.color: "white"
        border.width: 0.5
        clip: true

        ArtImage {
            id: line

            width: parent.width
            height: 3
            artName: "ZRQrcodeLine"
            fillMode: Image.Stretch
            visible: screen.reader !== null && screen.reader.scanning
            // 4.5 points every 0.05 s: one sweep in about three seconds.
            NumberAnimation on y  {
                from: 0
                to: 270
                duration: 3000
                loops: Animation.Infinite
                running: line.visible
            }
        }

        Rectangle {
            objectName: "qrServerMessage"
            x: 1
            y: 1
            width: 268
            height: 268
            color: Qt.rgba(0, 0, 0, 0.7)
            visible: screen.reader !== null && screen.reader.serverMessage.length > 0

            Text {
                anchors.fill: parent
                anchors.margins: 12
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                text: screen.reader ? screen.reader.serverMessage : ""
                textFormat: Text.PlainText
                font: Theme.font(15)
                color: "white"
            }
        }
    }

    ArtImage {
        x: screen.windowX - 1.5
        y: screen.windowY - 1.5
        width: 23
        height: 23
        artName: "ZRQrcodeTopLeft"
    }
    ArtImage {
        x: screen.windowX + 270 - 23 + 1.5
        y: screen.windowY - 1.5
        width: 23
        height: 23
        artName: "ZRQrcodeTopRight"
    }
    ArtImage {
        x: screen.windowX - 1.5
        y: screen.windowY + 248.5
        width: 23
        height: 23
        artName: "ZRQrcodeBottomLeft"
    }
    ArtImage {
        x: screen.windowX + 270 - 23 + 1.5
        y: screen.windowY + 248.5
        width: 23
        height: 23
        artName: "ZRQrcodeBottomRight"
    }

    Text {
        y: 500 - (Theme.statusBarHeight + Theme.navigationBarHeight)
        width: parent.width
        height: 20
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("将二维码放入框内，即可自动扫描")
        font: Theme.font(15)
        color: "white"
    }

    Text {
        objectName: "qrInvalid"
        y: 530 - (Theme.statusBarHeight + Theme.navigationBarHeight)
        width: parent.width
        height: 30
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        visible: screen.reader !== null && screen.reader.invalidShown
        text: qsTr("无效二维码")
        font: Theme.font(15)
        color: "red"
    }
}
