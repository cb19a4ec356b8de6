pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.Creation

// The photo picker: the upper area (title bar, square crop area, drag strip), the strip for the screen built on the
// picker, the three-column grid with its camera cell, the album list dropping from the title and the loading
// overlay. Where the upper area stands is the controller's; this view only animates it there.
KitScreen {
    id: view

    readonly property BasePickerViewController picker: controller as BasePickerViewController
    /// What the strip under the crop area shows.
    property alias extraContent: extra.data
    /// The arrow beside the title, which the screen built on the picker may turn.
    property alias titleIndicator: indicatorSlot.data
    /// The colour of the title bar's right button's title.
    property color rightButtonColor: "#F9743A"

    /// The upper area's place, moving to the controller's at its pace.
    property real shownTop: picker ? picker.topY : 0
    readonly property real travel: picker ? picker.topViewHeight - 44 : 1
    readonly property real collapse: Math.abs(shownTop) / travel
    readonly property bool locked: picker !== null && picker.loading
    /// The grid's top while the upper area rests at a place.
    readonly property real restingGridTop: picker ? Math.min(gridTopFor(picker.fromY), gridTopFor(picker.topY)) : 0

    function gridTopFor(top) {
        return top + (picker ? picker.topViewHeight : 0) + (1 - Math.abs(top) / travel) * extra.height;
    }

    objectName: "photoPicker"
    backgroundColor: "white"

    Behavior on shownTop  {
        enabled: view.picker !== null && view.picker.animationMs > 0

        NumberAnimation {
            duration: view.picker ? view.picker.animationMs : 0
            easing.type: Easing.OutCubic
        }
    }

    Connections {
        function onScrollToItem(item: int) {
            grid.positionViewAtIndex(item, GridView.Contain);
        }
        function onScrollToTop() {
            grid.positionViewAtBeginning();
        }

        target: view.picker
    }

    GridView {
        id: grid

        objectName: "photoGrid"
        y: topArea.y + topArea.height + (1 - view.collapse) * extra.height
        width: parent.width
        // While the upper area moves, the grid keeps the height of the higher end so that it is not laid out again
        // on every frame; what lies beyond the window's foot is out of sight.
        height: parent.height - (view.picker && view.picker.animationMs > 0 ? view.restingGridTop : y)
        cellWidth: width / 3
        cellHeight: cellWidth
        clip: true
        enabled: !view.locked
        reuseItems: true
        cacheBuffer: cellHeight * 2
        model: view.picker ? view.picker.grid : null
        // Where the fling will come to rest, as the picker asks: the velocity is positive towards the end.
        onFlickStarted: {
            if (!view.picker)
                return;
            const v = verticalVelocity;
            const travel = v * v / (2 * flickDeceleration) * (v > 0 ? 1 : -1);
            const target = Math.max(0, Math.min(contentHeight - height, contentY + travel));
            view.picker.gridWillEndDragging(v, target);
        }

        delegate: Item {
            id: cell

            required property int index
            required property bool camera
            required property url photo
            required property bool selected

            objectName: camera ? "cameraCell" : "photo." + (index - (view.picker && view.picker.grid.hasCameraCell ? 1 : 0))
            width: grid.cellWidth
            height: grid.cellHeight
            Accessible.role: Accessible.Button
            Accessible.name: camera ? qsTr("拍照") : qsTr("照片")

            Rectangle {
                anchors.fill: parent
                anchors.margins: 0.75
                color: "#EEEEEE"

                ArtImage {
                    anchors.centerIn: parent
                    width: 44
                    height: 44
                    visible: cell.camera
                    artName: "ZRPickerCamera"
                }
                Image {
                    anchors.fill: parent
                    visible: !cell.camera
                    // A third of the screen wide, decoded off the main thread.
                    source: cell.camera ? "" : cell.photo
                    sourceSize.width: grid.cellWidth
                    sourceSize.height: grid.cellWidth
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    clip: true
                }
                Rectangle {
                    anchors.fill: parent
                    color: "transparent"
                    border.width: cell.selected ? 2 : 0
                    border.color: "#FF6826"
                }
            }
            TapHandler {
                onTapped: view.picker.selectItem(cell.index)
            }
        }
    }

    Item {
        id: extra

        objectName: "pickerExtra"
        y: topArea.y + topArea.height
        width: parent.width
        height: view.picker ? view.picker.extraViewHeight : 0
        visible: height > 0 && view.picker !== null && view.picker.extraShown
        opacity: 1 - view.collapse
        enabled: !view.locked
        clip: true
    }

    Item {
        id: topArea

        objectName: "pickerTop"
        y: view.shownTop
        width: parent.width
        height: view.picker ? view.picker.topViewHeight : 44 + width
        clip: true

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(32 / 255, 32 / 255, 32 / 255, 1)
        }

        Flickable {
            id: cropFlick

            readonly property BaseImageScrollView crop: view.picker ? view.picker.crop : null

            objectName: "cropArea"
            y: 44
            // Slid away, the square is not drawn at all.
            visible: view.collapse < 1
            width: parent.width
            height: width
            contentWidth: crop ? crop.imageSize.width * crop.zoomScale : width
            contentHeight: crop ? crop.imageSize.height * crop.zoomScale : height
            boundsBehavior: Flickable.DragOverBounds
            flickDeceleration: 5000
            enabled: !view.locked
            onContentXChanged: if (crop && moving)
                crop.scrollTo(contentX, contentY)
            onContentYChanged: if (crop && moving)
                crop.scrollTo(contentX, contentY)
            onMovementEnded: if (crop)
                crop.scrollTo(contentX, contentY)

            Connections {
                function onPlaced() {
                    if (!cropFlick.moving) {
                        cropFlick.contentX = cropFlick.crop.contentX;
                        cropFlick.contentY = cropFlick.crop.contentY;
                    }
                }

                target: cropFlick.crop
            }

            PictureItem {
                objectName: "cropPicture"
                width: cropFlick.contentWidth
                height: cropFlick.contentHeight
                picture: cropFlick.crop ? cropFlick.crop.picture : undefined
            }

            PinchHandler {
                property real startZoom: 1

                target: null
                onActiveChanged: if (active && cropFlick.crop)
                    startZoom = cropFlick.crop.zoomScale
                onActiveScaleChanged: {
                    const crop = cropFlick.crop;
                    if (crop && active)
                        crop.zoomTo(startZoom * activeScale, centroid.position.x - cropFlick.contentX, centroid.position.y - cropFlick.contentY);
                }
            }
            WheelHandler {
                target: null
                onWheel: event => {
                    const crop = cropFlick.crop;
                    if (crop && (event.modifiers & Qt.ControlModifier))
                        crop.zoomTo(crop.zoomScale * (event.angleDelta.y > 0 ? 1.1 : 1 / 1.1), event.x, event.y);
                }
            }
        }

        Text {
            objectName: "pickerEmpty"
            anchors.centerIn: cropFlick
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: view.picker !== null && view.picker.state !== BasePickerViewController.Ready
            text: view.picker && view.picker.state === BasePickerViewController.Refused ? qsTr("请为“澄屿台”开放相册权限：手机设置-隐私-照片-“澄屿台”（打开）") : view.picker && view.picker.state === BasePickerViewController.Empty ? qsTr("相册里还没有照片，点下面的相机拍一张吧") : ""
            color: "#99FFFFFF"
            font: Theme.body
        }

        // Dims the crop area as it slides away.
        Rectangle {
            y: 44
            width: parent.width
            height: width
            color: "black"
            opacity: 0.6 * view.collapse
        }

        Item {
            id: dragStrip

            objectName: "pickerDrag"
            y: parent.height - 44
            width: parent.width
            height: 44
            enabled: !view.locked
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("收起或展开")

            Rectangle {
                anchors.centerIn: parent
                width: 36
                height: 4
                radius: 2
                color: "#80FFFFFF"
            }
            DragHandler {
                id: dragHandler

                target: null
                xAxis.enabled: false
                onActiveChanged: {
                    if (active)
                        view.picker.panBegan();
                    else
                        view.picker.panEnded();
                }
                onTranslationChanged: if (active)
                    view.picker.panChanged(translation.y)
            }
            TapHandler {
                onTapped: view.picker.dragTapped()
            }
        }
    }

    // The veil that holds the grid while the album list is open.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(1, 1, 1, 0.5)
        opacity: view.picker && view.picker.albumsShown ? 1 : 0
        visible: opacity > 0
        enabled: !view.locked

        Behavior on opacity  {
            NumberAnimation {
                duration: 150
            }
        }
        TapHandler {
            onTapped: view.picker.titleTapped()
        }
    }

    Rectangle {
        id: albumList

        objectName: "albumList"
        readonly property real fullHeight: view.width + (view.picker ? view.picker.extraViewHeight : 0)

        y: view.picker && view.picker.albumsShown ? 44 : 44 - fullHeight
        width: parent.width
        height: fullHeight
        visible: y > 44 - fullHeight
        color: Qt.rgba(33 / 255, 34 / 255, 36 / 255, 1)
        layer.enabled: visible

        Behavior on y  {
            NumberAnimation {
                duration: 150
            }
        }

        ListView {
            id: albumRows

            anchors.fill: parent
            clip: true
            model: view.picker ? view.picker.albumsTable : null

            delegate: AbstractButton {
                id: albumRow

                required property int index
                required property string title
                required property url thumbnail

                objectName: "album." + index
                width: albumRows.width
                height: 110
                Accessible.name: title
                Accessible.role: Accessible.Button
                onClicked: view.picker.selectAlbum(index)

                background: Rectangle {
                    color: albumRow.pressed ? Qt.rgba(23 / 255, 23 / 255, 23 / 255, 1) : "transparent"
                }
                contentItem: Item {
                    Image {
                        x: 15
                        y: 15
                        width: 80
                        height: 80
                        source: albumRow.thumbnail
                        sourceSize.width: 240
                        sourceSize.height: 240
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        clip: true
                    }
                    Text {
                        x: 135
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        text: albumRow.title
                        textFormat: Text.PlainText
                        color: "white"
                        font: Theme.font(16)
                    }
                }
            }
        }
    }

    // The title bar stays above the album list.
    Rectangle {
        objectName: "pickerTopBar"
        y: view.picker && view.picker.albumsShown ? 0 : topArea.y
        width: parent.width
        height: 44
        color: Qt.rgba(24 / 255, 22 / 255, 21 / 255, 1)

        IconButton {
            objectName: "pickerBack"
            text: qsTr("返回")
            width: 100
            height: parent.height
            iconName: "ZRCommonBackWhite"
            iconSize: 20
            onClicked: view.picker.btnBackClick()
        }

        AbstractButton {
            objectName: "pickerTitle"
            anchors.centerIn: parent
            width: titleRow.implicitWidth + 12
            height: parent.height
            Accessible.name: titleText.text
            Accessible.role: Accessible.Button
            onClicked: view.picker.titleTapped()

            Row {
                id: titleRow

                anchors.centerIn: parent
                spacing: 6

                Text {
                    id: titleText

                    anchors.verticalCenter: parent.verticalCenter
                    text: view.picker ? view.picker.title || view.picker.albumTitle : ""
                    textFormat: Text.PlainText
                    color: "white"
                    font: Theme.font(18, true)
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
            anchors.rightMargin: 15
            width: 60
            height: parent.height
            text: view.picker ? view.picker.rightButtonTitle : ""
            enabled: view.picker !== null && !view.picker.loading
            Accessible.name: text
            Accessible.role: Accessible.Button
            onClicked: view.picker.btnNextClick()

            contentItem: Text {
                text: nextButton.text
                color: view.rightButtonColor
                opacity: nextButton.enabled ? (nextButton.pressed ? 0.5 : 1) : 0.4
                font: Theme.font(16)
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    // The loading overlay: it holds every touch below the title bar while it is up.
    MouseArea {
        y: 44
        width: parent.width
        height: parent.height - 44
        visible: view.locked

        Rectangle {
            objectName: "pickerLoading"
            x: (view.width - width) / 2
            y: (view.height - height) / 2 - 44
            width: 179
            height: 154
            radius: 8
            color: Qt.rgba(0, 0, 0, 0.75)

            BaseRotateLoadingView {
                x: (parent.width - 88) / 2
                y: 20
                width: 88
                height: 88
                rotateImageName: "ZRPublPhOrLiLoding"
                running: view.locked

                Text {
                    objectName: "pickerProgress"
                    y: 24
                    width: 88
                    height: 40
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: view.picker ? view.picker.progressText : ""
                    color: "white"
                    font.pixelSize: 20
                }
            }
            Text {
                objectName: "pickerLoadingText"
                y: 120
                width: parent.width
                height: 25
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: view.picker ? view.picker.loadingText : ""
                color: "white"
                font.pixelSize: 13
            }
        }
    }
}
