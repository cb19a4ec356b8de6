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
        y: parent.height - 38
        width: 36
        height: 36
        iconName: "ZRLiveCamera"
        iconSize: 20
        Accessible.name: qsTr("摄像头")
        onClicked: if (buttons.broadcast)
            buttons.broadcast.showCameraChoice()
    }

    IconButton {
        objectName: "filterButton"
        x: parent.width - 130 - width / 2
        y: parent.height - 38
        width: 36
        height: 36
        iconName: buttons.broadcast ? buttons.broadcast.filterButtonImage : "ZRFilter_None_on"
        iconSize: 20
        Accessible.name: qsTr("美颜")
        onClicked: if (buttons.broadcast)
            buttons.broadcast.showFilter()
    }

    FilterPopView {
        model: buttons.broadcast ? buttons.broadcast.filterMenu : null
    }

    FilterPopView {
        model: buttons.broadcast ? buttons.broadcast.cameraMenu : null
    }
}
