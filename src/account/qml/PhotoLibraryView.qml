pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Account

// The photo library as a grid; a tap picks the picture.
KitScreen {
    id: view

    readonly property PhotoLibraryViewController screen: controller as PhotoLibraryViewController

    objectName: "photoLibraryScreen"

    GridView {
        id: grid

        anchors.fill: parent
        cellWidth: width / 3
        cellHeight: cellWidth
        clip: true
        model: view.screen ? view.screen.photos : []

        delegate: Item {
            id: photo

            required property int index
            required property string modelData

            objectName: "photo." + index
            width: grid.cellWidth
            height: width
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("照片")

            Image {
                anchors.fill: parent
                anchors.margins: 1
                source: photo.modelData
                sourceSize.width: 250
                fillMode: Image.PreserveAspectCrop
            }

            TapHandler {
                onTapped: view.screen.select(photo.index)
            }
        }
    }

    Text {
        anchors.centerIn: parent
        visible: view.screen && view.screen.photos.length === 0
        text: qsTr("相册里还没有照片")
        font: Theme.body
        color: Theme.textTertiary
    }
}
