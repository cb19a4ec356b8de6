import QtQuick
import Chengyutai.UiKit
import Chengyutai.GoingLive

// The anchor's filter and camera buttons at the bottom of the screen, each under the pointer of its menu. The
// broadcast may go before the buttons, when the live ends.
Item {
    id: buttons

    required property Broadcast broadcast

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
