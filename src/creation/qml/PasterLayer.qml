pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Creation

// The pasters over a picture: each paster's picture follows a finger, its bottom-right handle scales and turns it
// and its top-left button closes it; a tap on the layer itself ends the editing. The container holds every place.
Item {
    id: layer

    /// None for a picture without stickers.
    required property ResourceViewContainer container

    objectName: "pasterLayer"
    clip: true

    PictureItem {
        id: background

        anchors.fill: parent
    }
    Binding {
        when: layer.container !== null
        background.picture: layer.container.background
    }

    TapHandler {
        enabled: layer.container !== null
        onPressedChanged: {
            if (pressed)
                layer.container.containerTouchBegan();
            else
                layer.container.containerTouchEnded();
        }
    }

    Repeater {
        model: layer.container

        delegate: Item {
            id: sticker

            required property ResourceView paster

            objectName: "paster." + paster.tag
            anchors.fill: parent

            Image {
                id: picture

                objectName: "pasterPicture." + sticker.paster.tag
                x: sticker.paster.mainView.center.x - width / 2
                y: sticker.paster.mainView.center.y - height / 2
                width: sticker.paster.initialSize.width
                height: sticker.paster.initialSize.height
                source: sticker.paster.mainView.imageSource
                scale: sticker.paster.scale
                rotation: sticker.paster.angle
                smooth: true

                Rectangle {
                    anchors.fill: parent
                    color: "transparent"
                    radius: 3
                    border.width: sticker.paster.editing ? 1 / Math.max(0.01, sticker.paster.scale) : 0
                    border.color: sticker.paster.borderColor
                }
                DragHandler {
                    target: null
                    onActiveChanged: {
                        const at = picture.mapToItem(layer, centroid.position.x, centroid.position.y);
                        if (active)
                            sticker.paster.mainView.touchBegan(at);
                        else
                            sticker.paster.mainView.touchEnded();
                    }
                    onCentroidChanged: if (active)
                        sticker.paster.mainView.touchMoved(picture.mapToItem(layer, centroid.position.x, centroid.position.y))
                }
            }

            ArtImage {
                objectName: "pasterClose." + sticker.paster.tag
                x: sticker.paster.closePoint.x - 12
                y: sticker.paster.closePoint.y - 12
                width: 24
                height: 24
                visible: sticker.paster.editing
                artName: sticker.paster.closeImage || "ZRCapturePhotoCloseBtn"
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("删除贴纸")

                TapHandler {
                    onTapped: layer.container.closeResource(sticker.paster.tag)
                }
            }

            Rectangle {
                objectName: "pasterHandle." + sticker.paster.tag
                x: sticker.paster.ctrlView.center.x - 12
                y: sticker.paster.ctrlView.center.y - 12
                width: 24
                height: 24
                radius: 12
                visible: sticker.paster.editing
                color: sticker.paster.ctrlView.imageSource === "" ? "lightgrey" : "transparent"
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("缩放旋转")

                Image {
                    anchors.centerIn: parent
                    source: sticker.paster.ctrlView.imageSource
                }
                DragHandler {
                    target: null
                    onActiveChanged: {
                        if (active)
                            sticker.paster.ctrlView.touchBegan(parent.mapToItem(layer, centroid.position.x, centroid.position.y));
                        else
                            sticker.paster.ctrlView.touchEnded();
                    }
                    onCentroidChanged: if (active)
                        sticker.paster.ctrlView.touchMoved(parent.mapToItem(layer, centroid.position.x, centroid.position.y))
                }
            }
        }
    }
}
