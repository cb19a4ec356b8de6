import QtQuick
import Chengyutai.UiKit
import Chengyutai.GoingLive

// The anchor's filter and camera buttons at the bottom of the screen, each under the pointer of its menu, and the
// word that his pictures are drawn when he has no camera. The broadcast may go before the buttons, when the live ends.
Item {
    id: buttons

    required property Broadcast broadcast

    // A quiet word that the pictures are drawn, for a while after going live without a camera, on a soft pill so
    // that it reads over a bright picture.
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.3
        width: note.width + 24
        height: note.height + 12
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.4)
        opacity: note.text.length > 0 ? 1 : 0
        visible: opacity > 0

        Behavior on opacity  {
            NumberAnimation {
                duration: 400
            }
        }

        Text {
            id: note

            objectName: "cameraNote"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, buttons.width - 84)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: buttons.broadcast ? buttons.broadcast.cameraNote : ""
            textFormat: Text.PlainText
            font: Theme.font(13)
            color: Qt.rgba(1, 1, 1, 0.9)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    IconButton {
        objectName: "cameraButton"
        x: parent.width - 177 - width / 2
        y: parent.height - 40
        width: 30
        height: 30
        iconName: "ZRCameraSwitch"
        iconSize: 18
        Accessible.name: qsTr("摄像头")
        onClicked: if (buttons.broadcast)
            buttons.broadcast.showCameraChoice()
        // Round and dark as the room's other buttons of the anchor, so that it shows over a bright picture.
        background: Rectangle {
            radius: width / 2
            color: "#4d000000"
        }
    }

    IconButton {
        objectName: "filterButton"
        x: parent.width - 130 - width / 2
        y: parent.height - 40
        width: 30
        height: 30
        iconName: buttons.broadcast ? buttons.broadcast.filterButtonImage : "ZRFilter_None_on"
        iconSize: 18
        Accessible.name: qsTr("美颜")
        onClicked: if (buttons.broadcast)
            buttons.broadcast.showFilter()
        background: Rectangle {
            radius: width / 2
            color: "#4d000000"
        }
    }

    FilterPopView {
        model: buttons.broadcast ? buttons.broadcast.filterMenu : null
    }

    FilterPopView {
        model: buttons.broadcast ? buttons.broadcast.cameraMenu : null
    }
}
