pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Messages

// Photos for a chat: the album's grid, three to a row, where each tap chooses a photo or lets it go again (up to
// nine, numbered in the order chosen), and the bar's send button with the count.
KitScreen {
    id: view

    readonly property ChatPhotoPicker picker: controller as ChatPhotoPicker
    readonly property int chosenCount: picker ? picker.chosenCount : 0

    objectName: "chatPhotoPicker"
    backgroundColor: "white"

    Rectangle {
        id: bar

        width: parent.width
        height: 44
        color: "white"
        z: 1

        IconButton {
            objectName: "chatPhotoPickerBack"
            width: 44
            height: 44
            iconName: "ZRLiveChatViewExit"
            iconSize: 20
            text: qsTr("取消")
            onClicked: view.picker.btnBackClick()
        }
        Text {
            anchors.centerIn: parent
            text: view.picker ? view.picker.title : ""
            textFormat: Text.PlainText
            font: Theme.font(17, true)
            color: Theme.text
        }
        PillButton {
            objectName: "chatPhotoPickerSend"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            height: 30
            enabled: view.chosenCount > 0
            text: view.chosenCount > 0 ? qsTr("发送(%1)").arg(view.chosenCount) : qsTr("发送")
            onClicked: view.picker.btnNextClick()
        }
        Rectangle {
            y: parent.height - 0.5
            width: parent.width
            height: 0.5
            color: Theme.separator
        }
    }

    GridView {
        id: grid

        objectName: "chatPhotoGrid"
        y: bar.height
        width: parent.width
        height: parent.height - y
        cellWidth: width / 3
        cellHeight: cellWidth
        clip: true
        reuseItems: true
        cacheBuffer: cellHeight * 2
        model: view.picker ? view.picker.grid : null

        delegate: Item {
            id: cell

            required property int index
            required property url photo
            // Every choice changes the count, so the order is read again on each.
            readonly property int order: view.picker !== null && view.chosenCount > 0 ? view.picker.orderOf(index) : -1

            objectName: "chatPhoto." + index
            width: grid.cellWidth
            height: grid.cellHeight
            Accessible.role: Accessible.CheckBox
            Accessible.name: qsTr("照片")
            Accessible.checked: order >= 0

            Image {
                anchors.fill: parent
                anchors.margins: 0.75
                source: cell.photo
                // A third of the screen wide, decoded off the main thread.
                sourceSize.width: grid.cellWidth
                sourceSize.height: grid.cellWidth
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                clip: true
            }
            Rectangle {
                x: parent.width - width - 6
                y: 6
                width: 24
                height: 24
                radius: 12
                color: cell.order >= 0 ? Theme.accent : "#66000000"
                border.width: 1.5
                border.color: "white"

                Text {
                    anchors.centerIn: parent
                    visible: cell.order >= 0
                    text: cell.order + 1
                    font: Theme.font(13, true)
                    color: "white"
                }
            }
            TapHandler {
                onTapped: view.picker.toggleItem(cell.index)
            }
        }
    }
}
