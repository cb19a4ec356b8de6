pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.Creation

// The photo picker: a top bar whose title opens the album list, the square crop area, a strip that a screen built
// on the picker fills, the grid of the album's pictures, and the loading overlay.
KitScreen {
    id: view

    readonly property BasePickerViewController picker: controller as BasePickerViewController
    /// What the strip under the crop area shows.
    property alias extraContent: extra.data
    /// The arrow beside the title, which the screen built on the picker may turn.
    property alias titleIndicator: indicatorSlot.data
    /// The colour of the top bar's right button's title.
    property color rightButtonColor: Theme.accent

    objectName: "photoPicker"
    backgroundColor: "#111217"

    Item {
        id: topBar

        objectName: "pickerTopBar"
        width: parent.width
        height: 44
        z: 2

        IconButton {
            objectName: "pickerBack"
            text: qsTr("返回")
            height: parent.height
            iconName: "ZRCommonBackWhite"
            iconSize: 20
            onClicked: view.picker.back()
        }

        AbstractButton {
            id: titleButton

            objectName: "pickerTitle"
            anchors.centerIn: parent
            width: titleRow.implicitWidth + 3
            height: parent.height
            Accessible.name: view.picker ? view.picker.albumTitle : ""
            Accessible.role: Accessible.Button
            onClicked: view.picker.titleTapped()

            Row {
                id: titleRow

                anchors.verticalCenter: parent.verticalCenter
                spacing: 3

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: view.picker ? view.picker.title || view.picker.albumTitle : ""
                    textFormat: Text.PlainText
                    color: "white"
                    font: Theme.font(17)
                }
                Item {
                    id: indicatorSlot

                    anchors.verticalCenter: parent.verticalCenter
                    width: childrenRect.width
                    height: childrenRect.height
                }
            }
        }

        AbstractButton {
            id: nextButton

            objectName: "pickerNext"
            anchors.right: parent.right
            width: Math.max(60, implicitContentWidth + 24)
            height: parent.height
            text: view.picker ? view.picker.rightButtonTitle : ""
            enabled: view.picker !== null && view.picker.selectedIndex >= 0 && !view.picker.loading
            Accessible.name: text
            Accessible.role: Accessible.Button
            onClicked: view.picker.btnNextClick()

            contentItem: Text {
                text: nextButton.text
                color: view.rightButtonColor
                opacity: nextButton.enabled ? (nextButton.pressed ? 0.5 : 1) : 0.4
                font: Theme.font(16)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    Flickable {
        id: page

        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: crop.height + extra.height + grid.height
        clip: true

        // The crop area: the middle square of the chosen picture is what is taken.
        Rectangle {
            id: crop

            objectName: "cropArea"
            width: page.width
            height: width
            color: "black"

            Image {
                objectName: "cropPicture"
                anchors.fill: parent
                source: view.picker ? view.picker.selectedPhoto : ""
                sourceSize.width: 750
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }

            Text {
                anchors.centerIn: parent
                visible: view.picker !== null && view.picker.photos.length === 0
                text: qsTr("相册里还没有照片")
                font: Theme.body
                color: Theme.textTertiary
            }
        }

        Item {
            id: extra

            y: crop.height
            width: page.width
            height: view.picker ? view.picker.extraViewHeight : 0
            visible: height > 0
            clip: true
        }

        GridView {
            id: grid

            objectName: "photoGrid"
            y: crop.height + extra.height
            width: page.width
            height: Math.ceil(count / 4) * cellHeight
            interactive: false
            cellWidth: width / 4
            cellHeight: cellWidth
            model: view.picker ? view.picker.photos : []

            delegate: Item {
                id: cell

                required property int index
                required property string modelData

                objectName: "photo." + index
                width: grid.cellWidth
                height: grid.cellHeight
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("照片")

                Image {
                    anchors.fill: parent
                    anchors.margins: 1
                    source: cell.modelData
                    sourceSize.width: 200
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                }
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 1
                    color: "transparent"
                    border.width: 2
                    border.color: Theme.accent
                    visible: view.picker !== null && view.picker.selectedIndex === cell.index
                }
                TapHandler {
                    onTapped: view.picker.selectPhoto(cell.index)
                }
            }
        }
    }

    // The album list drops from under the top bar.
    Rectangle {
        objectName: "albumList"
        anchors.top: topBar.bottom
        width: parent.width
        height: view.picker && view.picker.albumsShown ? Math.min(albumRows.contentHeight, parent.height / 2) : 0
        clip: true
        color: "#1E2029"
        z: 1

        Behavior on height  {
            NumberAnimation {
                duration: 150
            }
        }

        ListView {
            id: albumRows

            anchors.fill: parent
            model: view.picker ? view.picker.albums : []

            delegate: AbstractButton {
                id: albumRow

                required property int index
                required property string modelData

                objectName: "album." + index
                width: albumRows.width
                height: 48
                Accessible.name: modelData
                Accessible.role: Accessible.Button
                onClicked: view.picker.selectAlbum(index)

                contentItem: Text {
                    leftPadding: 16
                    text: albumRow.modelData
                    textFormat: Text.PlainText
                    color: "white"
                    font: Theme.body
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }

    // The loading overlay: it holds every touch while it is up.
    MouseArea {
        anchors.fill: parent
        visible: view.picker !== null && view.picker.loading
        z: 3

        Rectangle {
            objectName: "pickerLoading"
            anchors.centerIn: parent
            width: 179
            height: 154
            radius: 8
            color: "#cc000000"

            BaseRotateLoadingView {
                x: (parent.width - width) / 2
                y: 22
                width: 44
                height: 44
                running: parent.visible
            }
            Text {
                objectName: "pickerProgress"
                y: 76
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: view.picker ? view.picker.progressText : ""
                color: "white"
                font: Theme.font(15)
            }
            Text {
                y: 104
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                leftPadding: 10
                rightPadding: 10
                text: qsTr("正在创建直播房间,请稍后...")
                color: "#ccffffff"
                font: Theme.font(12)
            }
        }
    }
}
