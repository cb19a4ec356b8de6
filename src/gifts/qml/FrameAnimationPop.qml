import QtQuick
import Chengyutai.UiKit

// The sender's caption of a large gift: avatar, nickname, level and " 送出 " with the gift's name highlighted, or
// "降临直播间" for a star's entrance. With a plate over a frame animation; plain and shadowed in the middle.
Item {
    id: root

    required property var caption
    property bool isMiddleAnimation: false
    signal headTapped

    objectName: "frameAnimationPop"
    width: row.width + (isMiddleAnimation ? 0 : 24)
    height: isMiddleAnimation ? 44 : 30
    visible: caption.nickname !== undefined

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.3)
        visible: !root.isMiddleAnimation
    }

    Row {
        id: row

        x: root.isMiddleAnimation ? 0 : 2
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        ZRLiveUserView {
            objectName: "captionHead"
            width: 26
            height: 26
            url: root.caption.avatar || ""
            placeholder: "ZRUserDefault"
            verifiedType: root.caption.ytypevt || 0
            bigBadge: false
            whiteBorder: false

            MouseArea {
                anchors.fill: parent
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("送礼人")
                onClicked: root.headTapped()
            }
        }

        ArtImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 15
            artName: Art.gradeBadge(root.caption.level || 0)
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.isMiddleAnimation ? 120 : 150)
            text: root.caption.nickname || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: 15
            font.bold: true
            style: root.isMiddleAnimation ? Text.Raised : Text.Normal
            styleColor: Qt.rgba(0, 0, 0, 0.6)
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.caption.giftName ? " 送出 " : (root.caption.description || "")
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 15
            style: root.isMiddleAnimation ? Text.Raised : Text.Normal
            styleColor: Qt.rgba(0, 0, 0, 0.6)
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.caption.giftName || ""
            textFormat: Text.PlainText
            visible: text.length > 0
            color: "#ffb72e"
            font.pixelSize: 15
            font.bold: true
            style: root.isMiddleAnimation ? Text.Raised : Text.Normal
            styleColor: Qt.rgba(0, 0, 0, 0.6)
        }
    }
}
