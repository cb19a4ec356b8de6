import QtQuick
import Chengyutai.UiKit
import Chengyutai.Creation

// The picker that publishes, hands back or uploads one picture; for a picture post its strip holds the description.
PhotoPickerView {
    id: view

    readonly property ZRPhotoPickerViewController publisher: controller as ZRPhotoPickerViewController

    objectName: "publishPhoto"

    titleIndicator: ArtImage {
        objectName: "albumIndicator"
        width: 12
        height: 12
        artName: "ZRPickerIndicator"
        rotation: view.publisher ? view.publisher.indicatorRotation : 0

        Behavior on rotation  {
            NumberAnimation {
                duration: 150
            }
        }
    }

    extraContent: Rectangle {
        anchors.fill: parent
        color: "white"

        ArtImage {
            x: 34 - width - 2
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            artName: "ZRPickerEditTitle"
        }
        Text {
            objectName: "photoDesc"
            x: 34
            width: parent.width - 34 - 12
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            text: view.publisher ? view.publisher.descText : ""
            textFormat: Text.PlainText
            color: Qt.rgba(136 / 255, 136 / 255, 136 / 255, 1)
            font: Theme.font(14)
            Accessible.role: Accessible.Button
            Accessible.name: text

            TapHandler {
                onTapped: view.publisher.textTapped()
            }
        }
    }
}
